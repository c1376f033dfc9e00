/*
 * Takes the rating prompt through its whole course in the built main menu: the offer, a low or
 * high answer, leaving the app, the return, and the claim of the reward. The fixture puts the
 * profile and rating configuration in place before loading the menu, since the menu's start offers
 * the prompt by itself. Tests then press widgets by path, step the engine, and read the windows,
 * the opened links, the saved preferences and the backend calls. A small table at the end checks
 * the escaping of mail text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/rater/RaterController.h"
#include "game/services/rater/AppRaterController.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/game/services/rater/RaterTestConfig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Rater::AppRaterController;
using QEL::Rater::RaterShowResult;

// Used both in the configuration and in the expected mail link, so the two cannot drift apart.
constexpr const char* kMail = "feedback@kordavin.example";

// The main menu as the game builds it, on the local backend, with a rating configuration
// whose minimums a fresh player meets and a profile past the first tutorial.
class RaterScreenTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The tutorial flag has to be set before the menu loads, so that the start already sees a
        // player past the tutorial.
        auto profile = std::make_shared<PrefsData>();
        profile->mvpTutorialCompleted = true;
        Prefs::Init(profile);
        FbRemoteConfig::RaterConfig = rater_test::ConfigText(
            {{"apprater_mail", kMail}, {"apprater_reward_hard", "5"}, {"apprater_reward_soft", "40"}});
        content::RegisterScenes();
        content::CreateMenuController();
        engine::SceneManager::LoadScene("MainMenu");
        Step();
    }

    // Dereferences the instance unchecked, so it must not be called once the screen has been
    // destroyed.
    static RaterController& Screen() { return *RaterController::Instance(); }
    // By index: 0 is the question, 1 the feedback form and 2 the claim. at() throws on an index
    // outside the list.
    static bool WindowShown(int i) { return Screen().raterWindows.at(i)->activeSelf(); }
    // Offers the prompt (the main menu's start offers it too) and lets the popup queue show it.
    void Offer() {
        UiManager::TryToShowRater();
        // Stops as soon as the screen opens. It asserts nothing, so a test that expects no prompt
        // waits out all 60 steps and then checks for itself.
        for (int i = 0; i < 60 && !Screen().isActive(); ++i) Step();
    }
    void Press(const std::string& path) {
        const auto pressed = engine::Press("RaterScreen/Panel/" + path);
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(pressed) << pressed.reason;
    }
    static int Opened(std::string_view prefix) {
        const auto& urls = engine::Application::openedUrls();
        return static_cast<int>(std::count_if(
            urls.begin(), urls.end(), [&](const std::string& url) { return url.starts_with(prefix); }));
    }
    // The full round trip of an app on a phone: focus goes, pause begins, pause ends, focus
    // returns. The claim is started by this return, not by the press that opened the link.
    void ComeBack() {
        engine().SendApplicationFocus(false);
        engine().SendApplicationPause(true);
        engine().SendApplicationPause(false);
        engine().SendApplicationFocus(true);
    }
};

TEST_F(RaterScreenTest, TheMainMenusStartAsksThroughThePopupQueueOnceARun) {
    ASSERT_NE(RaterController::Instance(), nullptr);
    EXPECT_FALSE(Screen().isActive());
    std::vector<RaterShowResult> offered;
    // Subscribed after SetUp's single step and still in time for the menu's own offer, which is
    // therefore the first entry in the list.
    auto subscription =
        RaterController::OnOffered().Subscribe([&](RaterShowResult r) { offered.push_back(r); });
    for (int i = 0; i < 60 && !Screen().isActive(); ++i) Step();
    ASSERT_TRUE(Screen().isActive());
    EXPECT_TRUE(WindowShown(0));
    EXPECT_FALSE(WindowShown(1));
    EXPECT_FALSE(WindowShown(2));
    EXPECT_EQ(engine::FindWidget<engine::Text>("RaterScreen/Panel/Claim/RewardHard")->text(), "5");
    EXPECT_EQ(engine::FindWidget<engine::Text>("RaterScreen/Panel/Claim/RewardSoft")->text(), "40");

    // A second request in the same run is turned down, so the list reads Ok and then AlreadyShown.
    UiManager::TryToShowRater();
    EXPECT_EQ(offered, (std::vector<RaterShowResult>{RaterShowResult::Ok, RaterShowResult::AlreadyShown}));
}

// The first screen outlives the reload of its scene, and the copy built by the second load has to
// go. Comparing the pointer shows that the older one is kept, not merely that one is left.
TEST_F(RaterScreenTest, ALaterCopyOfTheScreenRemovesItself) {
    RaterController* first = RaterController::Instance();
    engine::SceneManager::LoadScene("MainMenu");
    Step(4);
    EXPECT_EQ(RaterController::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<RaterController>().size(), 1u);
}

TEST_F(RaterScreenTest, WithoutAScreenTheWindowIsNotReady) {
    // The trigger is then asked directly, without Offer, because Screen() has nothing to refer to
    // any more.
    engine::DestroyImmediate(&Screen().gameObject());
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger(RaterController::trigger),
              RaterShowResult::WindowNotReady);
}

TEST_F(RaterScreenTest, CountersBelowTheMinimumsAskNothing) {
    // Raises the game counter's minimum above what the fixture's fresh player has, replacing the
    // configuration that would let the prompt through.
    AppRaterController::SetConfig(rater_test::ConfigText({{"apprater_cond_game_counter", "6"}}),
                                  "firebase_remote");
    Offer();
    EXPECT_FALSE(Screen().isActive());
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger(RaterController::trigger),
              RaterShowResult::ConditionsNotSatisfied);
}

TEST_F(RaterScreenTest, NotNowCountsASkipAndCloses) {
    // With a limit of 3, one skip is counted but does not yet mark the game as rated.
    AppRaterController::SetConfig(rater_test::ConfigText({{"apprater_not_now_never_show", "3"}}),
                                  "firebase_remote");
    Offer();
    Press("Question/Later");
    Step(2);
    EXPECT_FALSE(Screen().isActive());
    EXPECT_EQ(engine::Preferences::GetInt("RaterSkips", 0), 1);
    EXPECT_FALSE(Prefs::data->ratedGame);
}

TEST_F(RaterScreenTest, ALowRatingLeftWithoutSendingChangesNothing) {
    Offer();
    Press("Question/Low");
    EXPECT_TRUE(WindowShown(1));
    // Leaving by the back button is neither a rating nor a skip, so even the RaterSkips key must
    // not exist.
    engine::InputSimulator::PressBack();
    Step(3);
    EXPECT_FALSE(Screen().isActive());
    EXPECT_FALSE(Prefs::data->ratedGame);
    EXPECT_FALSE(engine::Preferences::HasKey("RaterSkips"));
    ComeBack();
    // Longer than the 40 steps after which the claim is open in the tests below, so a late start
    // would be noticed.
    Step(60);
    EXPECT_FALSE(Screen().claimRoutineStarted());
}

// Sending marks the game as rated at once, while the claim waits for the return to the app. In the
// link the blank becomes %20 and the plus %2B, since a bare plus could be read as a blank.
TEST_F(RaterScreenTest, FeedbackIsMailedAndTheClaimOpensOnceOnReturn) {
    Offer();
    Press("Question/Low");
    auto* field = engine::FindWidget<engine::InputField>("RaterScreen/Panel/Feedback/FeedbackInput");
    ASSERT_NE(field, nullptr);
    field->Type("a b+c");
    Press("Feedback/Send");
    ASSERT_EQ(Opened("mailto:"), 1);
    EXPECT_EQ(engine::Application::openedUrls().back(),
              std::string("mailto:") + kMail + "?subject=Kordavin%20Feedback&body=a%20b%2Bc");
    EXPECT_TRUE(Prefs::data->ratedGame);

    ComeBack();
    EXPECT_TRUE(Screen().claimRoutineStarted());
    EXPECT_TRUE(LoadingWheel::instance()->isActive());
    // Ten steps fall short of the half second and forty in all go past it. The loading wheel
    // covers the wait and goes when the claim window opens.
    Step(10);
    EXPECT_FALSE(WindowShown(2)) << "half a second first";
    Step(30);
    EXPECT_TRUE(WindowShown(2));
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
    // A second return must find the flag already cleared, or the claim would be offered again.
    ComeBack();
    Step(40);
    EXPECT_FALSE(Screen().showClaimRewardAfterPause);
}

TEST_F(RaterScreenTest, AHighRatingOpensTheStorePageAndTheClaimCallsTheBackend) {
    Offer();
    Press("Question/High");
    EXPECT_EQ(Opened("market://details?id=com.kordavin.test"), 1);
    EXPECT_TRUE(Prefs::data->ratedGame);
    ComeBack();
    Step(40);
    ASSERT_TRUE(WindowShown(2));
    Press("Claim/Claim");
    // The wheel comes back for the backend call and outlasts the screen, going only once the
    // replies are delivered.
    EXPECT_TRUE(LoadingWheel::instance()->isActive());
    Step(2);
    EXPECT_FALSE(Screen().isActive()) << "closed without waiting for the reply";
    Deliver();
    Deliver();
    // One press makes one call, even after two deliveries.
    EXPECT_EQ(Calls("OnAddRateReward").size(), 1u);
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
}

// The configured address carries a query of its own, which would become part of the link. No mail
// is opened, but pressing Send still counts as having rated.
TEST_F(RaterScreenTest, AMailAddressThatIsNotPlainOpensNoMailYetTheRatingCounts) {
    AppRaterController::SetConfig(
        rater_test::ConfigText({{"apprater_mail", "a@kordavin.example?bcc=b@evil.example"}}),
        "firebase_remote");
    Offer();
    Press("Question/Low");
    Press("Feedback/Send");
    EXPECT_EQ(Opened("mailto:"), 0);
    EXPECT_TRUE(Prefs::data->ratedGame);
}

TEST_F(RaterScreenTest, TheFeedbackFieldTakesAThousandCharacters) {
    auto* field = engine::FindWidget<engine::InputField>("RaterScreen/Panel/Feedback/FeedbackInput");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->characterLimit(), RaterController::kFeedbackLimit);
    // 1500 characters set from code are cut to the limit, so it does not apply to typing alone.
    field->SetText(std::string(1500, 'x'));
    EXPECT_EQ(field->text().size(), 1000u);
}

struct EscapeCase {
    const char* name;
    const char* text;
    const char* escaped;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
// Escaping works on bytes: the accented letter is two bytes in UTF-8, C3 and A9, and becomes two
// escapes. The marks &, =, ? and # would otherwise split or end the link's query.
const EscapeCase kEscapes[] = {
    {"blanks and a plus", "a b+c", "a%20b%2Bc"},
    {"an accent and a line break", "\xC3\xA9\n", "%C3%A9%0A"},
    {"a mail link's own marks", "x&y=z?#", "x%26y%3Dz%3F%23"},
    {"plain text", "Kordavin", "Kordavin"},
};

// MyEscapeURL is static and needs no screen, so these cases run without the engine fixture.
class RaterEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(RaterEscapeTest, EscapesForAMailLink) {
    EXPECT_EQ(RaterController::MyEscapeURL(GetParam().text), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(Texts, RaterEscapeTest, testing::ValuesIn(kEscapes), testing_support::CaseName());

}  // namespace
