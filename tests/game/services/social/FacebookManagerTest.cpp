/*
 * Calls the static FacebookManager and reads back what the SDK singleton Social recorded: app
 * events, purchases, activations and requested permissions. Answers to Init, Login and GetAvatar
 * arrive on later frames, so those tests make the call, Step, and only then look at the outcome; a
 * scripted refusal or delay is pushed before the call it is meant for. Counters and sent flags
 * live in Prefs and survive Restart, while the SDK's record starts empty again, which is how the
 * tests tell the two apart. The cover tests run one scenario from several starting time scales.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/data/Prefs.h"
#include "game/services/social/FacebookManager.h"
#include "game/services/social/PlayerAvatar.h"
#include "sdk/social/Social.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;
using sdk::social::Social;

// Flattens each recorded event to "name key=value ...", so a whole history compares in one
// EXPECT_EQ; an event without parameters is just its name.
std::vector<std::string> AppEvents() {
    std::vector<std::string> out;
    for (const auto& e : Social::Instance().appEvents()) {
        std::string line = e.name;
        // Only integer parameters are supported: std::get throws std::bad_variant_access when the
        // value holds another type.
        for (const auto& [name, value] : e.parameters)
            line += " " + name + "=" + std::to_string(std::get<std::int64_t>(value));
        out.push_back(line);
    }
    return out;
}

class FacebookManagerTest : public testing_support::EngineTest {};

TEST_F(FacebookManagerTest, TheGameCountEventCountsEveryGameOnTheDevice) {
    FacebookManager::LogGameCountEvent();
    EXPECT_EQ(AppEvents(), (std::vector<std::string>{"gameplay_count gameplay_count=1"}));
    // The recorded events are gone after this but the stored count is not: one call before and
    // four after give 5.
    Restart();
    for (int i = 0; i < 4; ++i) FacebookManager::LogGameCountEvent();
    EXPECT_EQ(AppEvents().back(), "gameplay_count gameplay_count=5");
    EXPECT_EQ(Prefs::Get("fb_event_game_count", 0), 5);
}

TEST_F(FacebookManagerTest, TheLeagueEventIsSentOnlyForALeagueNotSentBefore) {
    auto profile = std::make_shared<PrefsData>();
    Prefs::Init(profile);
    FacebookManager::LogUnlockLeagueEvent();
    EXPECT_TRUE(AppEvents().empty()) << "league 0 on a fresh device: the stored default is 0 too";
    // The profile is shared with Prefs, so raising the league here is seen by the next call.
    profile->maxChampionship = 2;
    FacebookManager::LogUnlockLeagueEvent();
    // The first call stored league 2, so this one finds nothing new and the list keeps a single
    // event.
    FacebookManager::LogUnlockLeagueEvent();
    EXPECT_EQ(AppEvents(), (std::vector<std::string>{"unlock_league unlock_league=2"}));
    EXPECT_EQ(Prefs::Get("fb_event_last_league", 0), 2);

    Prefs::data.reset();
    FacebookManager::LogUnlockLeagueEvent();
    EXPECT_EQ(AppEvents().size(), 1u) << "no profile, no league";
}

TEST_F(FacebookManagerTest, TheTutorialEventIsSentOncePerDevice) {
    FacebookManager::LogFinishTutorialEvent();
    FacebookManager::LogFinishTutorialEvent();
    EXPECT_EQ(AppEvents(), (std::vector<std::string>{"tutorial_finish"}));
    EXPECT_EQ(Prefs::Get("fb_event_tutorial_finish", 0), 1);
    // Empties the SDK's record, so the empty list below shows that the stored flag alone held the
    // event back.
    Restart();
    FacebookManager::LogFinishTutorialEvent();
    EXPECT_TRUE(AppEvents().empty()) << "the flag is on the device";
}

TEST_F(FacebookManagerTest, ThePurchaseReportGoesToTheSdk) {
    // The explicit std::string selects the string alternative of the parameter, which the
    // std::get<std::string> further down relies on.
    FacebookManager::ReportPurchaseEvent(1.99f, "USD", {{"bundle_id", std::string("com.kordavin.hard_1")}});
    const auto purchases = Social::Instance().purchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_FLOAT_EQ(purchases[0].amount, 1.99f);
    EXPECT_EQ(purchases[0].currency, "USD");
    EXPECT_EQ(std::get<std::string>(purchases[0].parameters.at("bundle_id")), "com.kordavin.hard_1");
    EXPECT_TRUE(Social::Instance().appEvents().empty()) << "not an app event";
}

TEST_F(FacebookManagerTest, InitReportsActivationOnceTheSdkIsReadyAndAgainOnLaterCalls) {
    FacebookManager::Init();
    // Still 0 right after the call: activation is reported when the SDK's answer arrives during a
    // step.
    EXPECT_EQ(Social::Instance().activateCalls(), 0);
    Step(2);
    EXPECT_TRUE(Social::Instance().IsInitialized());
    EXPECT_EQ(Social::Instance().activateCalls(), 1);
    // The SDK is already up, so this call reports at once, with no step in between.
    FacebookManager::Init();
    EXPECT_EQ(Social::Instance().activateCalls(), 2);

    Restart();
    // Restart has put the activation count back to 0; the refusal must be queued before Init asks
    // for its answer.
    Social::Instance().init().Push(sdk::ScriptStep::Refuse());
    FacebookManager::Init();
    Step(2);
    EXPECT_EQ(Social::Instance().activateCalls(), 0) << "an SDK that did not start reports nothing";
}

// `before` is the time scale set ahead of the cover and also the one expected back afterwards.
struct CoverCase {
    std::string name;
    float before;
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is added by hand because EngineTest does not bring GetParam with it.
class CoverTest : public testing_support::EngineTest, public testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, TheSdkWindowPausesTheGameAndLeavingPutsBackTheTimeScaleItFound) {
    FacebookManager::Init();
    Step(2);
    engine::Time::SetTimeScale(GetParam().before);
    // Traced for "slowed": 0.5 is remembered and the scale drops to 0. The second cover finds 0
    // and must not remember that, or the game would stay frozen after the window closes.
    Social::Instance().CoverGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Social::Instance().CoverGame(true);  // covered twice: the first time scale is kept
    Social::Instance().CoverGame(false);
    EXPECT_EQ(engine::Time::timeScale(), GetParam().before);
    Social::Instance().CoverGame(false);  // shown again without a cover: nothing changes
    EXPECT_EQ(engine::Time::timeScale(), GetParam().before);
}

// Starting from 0 shows that leaving the window does not simply set the scale to 1, which would
// resume a game that was paused already.
INSTANTIATE_TEST_SUITE_P(TimeScales, CoverTest,
                         testing::Values(CoverCase{"running", 1.0f}, CoverCase{"paused by a popup", 0.0f},
                                         CoverCase{"slowed", 0.5f}),
                         testing_support::CaseName{});

TEST_F(FacebookManagerTest, EachLoginAnswersItsOwnCaller) {
    // Scripted answers are used up in call order: the refusal goes to the first login, the success
    // half a second later to the second.
    Social::Instance().login().Push(sdk::ScriptStep::Refuse());
    Social::Instance().login().Push(sdk::ScriptStep::Succeed().After(0.5));
    // Lists rather than single flags, so a callback that ran twice would show up as an extra
    // element.
    std::vector<bool> first, second;
    FacebookManager::Login([&](bool ok) { first.push_back(ok); });
    FacebookManager::Login([&](bool ok) { second.push_back(ok); });
    EXPECT_EQ(Social::Instance().lastPermissions(), (std::vector<std::string>{"public_profile", "email"}));
    Step(2);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_TRUE(second.empty()) << "still waiting for its own answer";
    // With the two frames before, 42 have passed, beyond the 30 that half a second takes at 60
    // frames a second.
    Step(40);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(FacebookManager::IsLoggedIn());
    EXPECT_FALSE(FacebookManager::AccessTokenString().empty());
}

TEST_F(FacebookManagerTest, TheOwnPictureGoesToThePreviewAndTheOwnAvatar) {
    Social::Instance().SetLoggedIn(true);
    // Larger than 50 in both directions, so sprite and avatar come out at 50 by 50; the 20 by 10
    // picture used later keeps its size.
    Social::Instance().SetPicture(sdk::Picture::Filled(128, 96, 1, 2, 3));
    auto& holder = engine::GameObject::Create("preview");
    auto* image = holder.AddComponent<engine::Image>();
    FacebookManager::GetAvatar(engine::Handle<engine::Image>(image));
    // The preview is remembered by the call itself, before the picture has arrived.
    EXPECT_EQ(FacebookManager::previewPlaceholder.Get(), image);
    Step(2);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->rect().width, 50.0f);
    EXPECT_EQ(image->sprite()->rect().height, 50.0f);
    EXPECT_EQ(image->sprite()->pivot().x, 0.0f);
    ASSERT_TRUE(PlayerAvatar::Current());
    EXPECT_EQ(PlayerAvatar::Current()->width, 50);
    // Four bytes per pixel, so 50 x 50 x 4 = 10000.
    EXPECT_EQ(PlayerAvatar::Current()->rgba.size(), 50u * 50u * 4u);

    // A smaller picture is taken whole; a destroyed preview is simply skipped.
    Social::Instance().SetPicture(sdk::Picture::Filled(20, 10, 1, 2, 3));
    FacebookManager::GetAvatar(engine::Handle<engine::Image>(image));
    // Destroyed between request and answer, so the handle is dead when the picture arrives; the
    // player's own avatar must be updated all the same.
    engine::DestroyImmediate(&holder);
    Step(2);
    EXPECT_EQ(PlayerAvatar::Current()->width, 20);
    EXPECT_EQ(PlayerAvatar::Current()->height, 10);

    // An answer with an error changes nothing.
    Social::Instance().graph().Push(sdk::ScriptStep::Refuse());
    // Called without a preview; the refused answer must leave the 20 pixel avatar from the
    // previous request in place.
    FacebookManager::GetAvatar();
    Step(2);
    EXPECT_EQ(PlayerAvatar::Current()->width, 20);
}

}  // namespace
