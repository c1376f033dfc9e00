// The main menu where it meets the backend client and the loader: every backend result it
// hears, made through the real call pipeline on the local backend, reaches its bars after
// the profile mirror; the test ride's two loads; the ad manager told once the menu is there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/scenes/MainMenuPaths.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFind.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/LocalMirror.h"
#include "game/backend/loader/Loader.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/menus/framework/Indicator.h"
#include "game/menus/framework/IndicatorsController.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/menus/framework/UiManager.h"
#include "sdk/localbackend/LocalBackend.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

namespace paths = content::mainmenu;
using QEL::Firebase::LocalMirror;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

// A missing object or text comes back as a bracketed message with the path. The comparison then
// fails with the reason in its output, and no null pointer is followed.
std::string TextAt(const std::string& path) {
    engine::GameObject* object = engine::FindByPath(path);
    if (!object) return "(no " + path + ")";
    auto* text = object->GetComponent<engine::Text>();
    return text ? text->text() : "(no text at " + path + ")";
}

// The shipped login reply's profile with other balances.
std::string Profile(float soft, float hard) {
    // Parses the fixture anew on each call, so the two changed balances never leak into another
    // case. The other fields stay as they are in the fixture, and the text can be put straight
    // into a reply.
    nlohmann::json profile = nlohmann::json::parse(sdk::backend::ShippedFixtures().at("OnPlayerLoginV3"));
    profile["soft"] = soft;
    profile["hard"] = hard;
    return profile.dump();
}

// What the screen shows, and the profile in memory, when the caller's callback runs.
struct Seen {
    std::string topSoft, topHard, headerSoft, headerHard;
    // The -1 values mark a balance that was not read, as the cases use no negative ones.
    float profileSoft = -1.0f, profileHard = -1.0f;
    bool called = false;
};

struct EventCase {
    const char* name;
    // The name under which the backend receives the call. It selects the scripted reply and is
    // used again to count the calls, so it has to match what the client sends.
    const char* function;
    std::string reply;
    // Makes the call; `done` is its success callback.
    std::function<void(std::function<void()> done)> call;
    const char* soft;
    const char* hard;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// The menu starts at 500 soft and 20 hard, and each reply changes at least one of them. The
// replies differ in shape: some carry bare balances, others a whole profile under userData. The
// list is built during static initialization, so Profile() and the fixtures it reads must work
// before main() runs.
const std::vector<EventCase> kEvents = {
    {"a balance reply (ad reward)", "AddRewardFromAd", R"({"hard":25,"soft":640,"userJumpEventAttempts":0})",
     [](auto done) {
         // The error callback does nothing, but a failed call is still noticed: done() never runs
         // and the test stops at its check of seen.called.
         FbFunctions::AddRewardFromAd(
             "ad_1", [done](const Currency&) { done(); }, [](auto&) {});
     },
     "640", "25"},
    {"an upgrade's price", "OnUpgradeBikePart",
     R"({"soft":120,"parts":{"currentEquipped":0,"partType":1,"cardsCount":[0],"partsLevel":[1]}})",
     [](auto done) {
         // The reply has a soft balance and no hard one, so the hard text has to stay at 20.
         FbFunctions::UpgradeBikePart(
             BikePart{PartType::wheels, 0}, [done](const BikePartsSoft&) { done(); }, [](auto&) {});
     },
     "120", "20"},
    {"a crate opened", "OnOpenLootboxV2", R"({"userData":)" + Profile(900.0f, 20.0f) + "}",
     [](auto done) {
         FbFunctions::OpenLootbox(
             0, [done](const OpenLootboxReturnData&) { done(); }, [](auto&) {});
     },
     "900", "20"},
    {"a crate opened with gems", "OnOpenLootboxWithHardV3", R"({"userData":)" + Profile(500.0f, 4.0f) + "}",
     [](auto done) {
         FbFunctions::OpenLootboxWithHard(
             0, [done](const OpenLootboxReturnData&) { done(); }, [](auto&) {});
     },
     "500", "4"},
    {"a whole profile (daily reward)", "OnCollectDailyReward",
     R"({"userData":)" + Profile(777.0f, 33.0f) + R"(,"reward":{"reward_type":"soft","reward_amount":100}})",
     [](auto done) {
         // This error callback reports its reason, which the check of seen.called alone would not
         // tell.
         FbFunctions::CollectDailyReward([done](const CollectRewardData&) { done(); },
                                         [](const std::string& why) { ADD_FAILURE() << why; });
     },
     "777", "33"},
};

class MainMenuBackendTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Subscribed before the menu scene is loaded, so that the mirror hears a result ahead of
        // the bars, and they find the profile already updated.
        mirror = LocalMirror::Subscribe();
        content::RegisterScenes();
        content::CreateMenuController();
        auto profile = std::make_shared<PrefsData>();
        profile->soft = 500.0f;
        profile->hard = 20.0f;
        // Installed before the scene loads, so the bars open with 500 and 20.
        Prefs::Init(profile);
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);
    }
    // Held by the fixture so that the mirror's subscriptions are kept for the length of the test.
    engine::SubscriptionBag mirror;
};

class MenuHears : public MainMenuBackendTest, public testing::WithParamInterface<EventCase> {};

// The order is proved by reading the screen inside the success callback. Bars that were updated
// later would still show 500 and 20 there, though a look after Deliver() would find them right.
TEST_P(MenuHears, TheResultReachesTheBarsAfterTheMirrorAndBeforeTheCallback) {
    // A known start, so that a new text can be put down to the reply.
    ASSERT_EQ(TextAt(paths::kTopBarSoft), "500");
    rig->backend->On(GetParam().function).Reply(GetParam().reply);
    Seen seen;
    // The callback writes to a local by reference, which is sound because Deliver() runs it before
    // this function returns.
    GetParam().call([&seen] {
        seen = {TextAt(paths::kTopBarSoft),
                TextAt(paths::kTopBarHard),
                TextAt(paths::kChampionshipSoft),
                TextAt(paths::kChampionshipHard),
                Prefs::data ? Prefs::data->soft : -1.0f,
                Prefs::data ? Prefs::data->hard : -1.0f,
                true};
    });
    Deliver();
    // Exactly one call under this name rules out a repeated request as well as a reply scripted
    // for a function that nobody called.
    ASSERT_EQ(Calls(GetParam().function).size(), 1u);
    ASSERT_TRUE(seen.called);
    // The crate opened with gems leaves soft at 500, so in that case the hard balance, down from
    // 20 to 4, shows that the reply arrived.
    EXPECT_EQ(seen.topSoft, GetParam().soft);
    EXPECT_EQ(seen.topHard, GetParam().hard);
    EXPECT_EQ(seen.headerSoft, GetParam().soft) << "no header shows coins already spent";
    EXPECT_EQ(seen.headerHard, GetParam().hard);
    // The float is formatted before the comparison, so 640.0f is matched against "640".
    EXPECT_EQ(engine::NumberFormat::ToString(seen.profileSoft), GetParam().soft) << "the mirror came first";
}

INSTANTIATE_TEST_SUITE_P(Results, MenuHears, testing::ValuesIn(kEvents), testing_support::CaseName());

TEST_F(MainMenuBackendTest, AProviderLoginClearsTheSettingsReminderOnTheScreen) {
    IndicatorsController* indicators = UiManager::GetIndicators();
    ASSERT_NE(indicators, nullptr);
    ASSERT_NE(indicators->settingsIndicator.Get(), nullptr);
    // The test sets no login before this point, so it relies on the fixture starting as a guest
    // with no reminder stored for today.
    EXPECT_TRUE(indicators->settingsIndicator->indicatorGo->activeSelf()) << "a guest's reminder of the day";
    QEL::Firebase::FbManager::SetUserLoginType(LoginType::Gpg);
    EXPECT_FALSE(indicators->settingsIndicator->indicatorGo->activeSelf());
}

// ---- the loader

// A boot scene with the loader (its start-up switched off) and its canvas.
class MainMenuLoadingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
        content::CreateMenuController();
        QEL::Ads::AgeTagConfig config;
        config.SystemEnabled = false;
        QEL::Ads::AgeTagManager::SetConfig(config, QEL::Ads::AgeTagManager::Source::BuiltIn);
        // The course and the track hold one bare object each, so these tests cover the order of
        // the loads and not what a real scene builds.
        engine::SceneManager::RegisterScene("Course_T",
                                            [](engine::Scene&) { engine::GameObject::Create("Course"); });
        engine::SceneManager::RegisterScene(MainMenuController::kTrackScene,
                                            [](engine::Scene&) { engine::GameObject::Create("RaceScene"); });
        // The builder runs when the scene is loaded and stores the canvas in the fixture through
        // this, so the scene must not be loaded once the fixture has gone.
        engine::SceneManager::RegisterScene("BootWithLoader", [this](engine::Scene&) {
            engine::GameObject& canvas = engine::ui::CreateCanvas("LoaderCanvas", 100).gameObject();
            auto* loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
            // A disabled loader is still found through Loader::Instance(), which is what the tests
            // need.
            loader->SetEnabled(false);
            loader->loaderCanvas = engine::Handle<engine::GameObject>(&canvas);
            canvas_ = engine::Handle<engine::GameObject>(&canvas);
        });
        engine::SceneManager::LoadScene("BootWithLoader");
        Step();
        ASSERT_NE(Loader::Instance(), nullptr);
    }
    // Stops at the first step with the scene loaded and gives up after 30. The assertion leaves
    // this helper only, so a test that fails here goes on to its next lines.
    void StepUntilLoaded(const std::string& scene) {
        for (int i = 0; i < 30 && !engine::SceneManager::IsLoaded(scene); ++i) Step();
        ASSERT_TRUE(engine::SceneManager::IsLoaded(scene)) << scene;
    }
    // False for a hidden canvas and also for one that no longer exists.
    bool canvasShown() const { return canvas_.Get() && canvas_->activeSelf(); }
    MyAdManager& ads() { return *MyAdManager::Instance(); }
    engine::Handle<engine::GameObject> canvas_;
};

TEST_F(MainMenuLoadingTest, TheAdsHearOnceThatTheMenuAndTheLoaderAreDone) {
    // The marks are running totals, so the test compares differences and earlier loads do not
    // count.
    const int scenes = ads().sceneLoadedMarks(), loaders = ads().loaderFinishedMarks();
    Loader::LoadLevel("MainMenu", nullptr, engine::LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("MainMenu");
    // Leaves three steps for what follows the load. A difference of exactly 1 after them also
    // rules out a second mark.
    Step(3);
    EXPECT_EQ(ads().sceneLoadedMarks() - scenes, 1);
    EXPECT_EQ(ads().loaderFinishedMarks() - loaders, 1);
    EXPECT_FALSE(canvasShown());
}

TEST_F(MainMenuLoadingTest, TheTestRideLoadsTheCourseBehindTheCanvasThenTheTrackWhichClosesIt) {
    Loader::LoadLevel("MainMenu", nullptr, engine::LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("MainMenu");
    Step(3);
    // Taken once the menu is up, so that the mark from loading the menu itself is left out.
    const int loaders = ads().loaderFinishedMarks();
    // Has to be set before the press, which starts the load of the scene named here.
    MainMenuController::mapToLoad = "Course_T";
    ASSERT_TRUE(engine::Press(paths::kPlayButton).ok);
    // The course: single, the canvas kept up.
    EXPECT_TRUE(canvasShown());
    // While this is false the end of a load leaves the canvas up, which hides the change from
    // course to track.
    EXPECT_FALSE(Loader::Instance()->closeLoaderOnLoaded);
    StepUntilLoaded("Course_T");
    EXPECT_FALSE(engine::SceneManager::IsLoaded("MainMenu"));
    // The track over it: additive, closing the canvas.
    EXPECT_TRUE(Loader::Instance()->closeLoaderOnLoaded);
    // The flag has already turned true for the track, but the canvas stays until that load is
    // done, so there is no gap between the two.
    EXPECT_TRUE(canvasShown());
    StepUntilLoaded(MainMenuController::kTrackScene);
    Step(3);
    EXPECT_TRUE(engine::SceneManager::IsLoaded("Course_T"));
    // Two loads but one mark: the course load, which keeps the canvas, does not report the loader
    // as finished.
    EXPECT_EQ(ads().loaderFinishedMarks() - loaders, 1);
    EXPECT_FALSE(canvasShown());
}

}  // namespace
