/*
 * Drives the start-up from the loader scene to the main menu and checks its branches: popup or
 * stored login, retries, the age window, the consent step and the analytics. A test first prepares
 * the stored prefs, the backend's rules and the files of the ad host, then calls Boot() and steps
 * frames until a scene, popup or progress line shows up. Order, counts and delays are read from
 * the recorded backend calls and the timed progress lines. Tests that restart rely on the stored
 * data outliving the engine, while Prepare() renews the backend, the host and the recorded lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "content/prefabs/BikePrefab.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/ads/game/AgeTagWindow.h"
#include "game/ads/game/CMPManager.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/ads/mediation/ModuleManager.h"
#include "game/backend/FbManager.h"
#include "game/menus/settings/LoginPopup.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/tables/IapData.h"
#include "game/duel/match/NetworkClient.h"
#include "game/services/analytics/AdImpressionTrack.h"
#include "game/services/analytics/RetentionManager.h"
#include "game/services/analytics/SingularManager.h"
#include "game/services/rater/SessionInfo.h"
#include "sdk/auth/Auth.h"
#include "sdk/backend/Analytics.h"
#include "sdk/consent/Consent.h"
#include "sdk/playgames/PlayGames.h"
#include "sdk/social/Social.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Ads::AgeTagManager;
using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;

// Has to be served before Boot(). Prepare() makes a new host, so a test that restarts serves it
// again for each run that needs it.
constexpr const char* kGateOn = R"({"systemEnabled": true, "esrb": "T"})";

class StartupRoadTest : public startup_test::StartupTest {
protected:
    // Null while no popup exists, and a popup that is found need not be shown, so callers check
    // both.
    LoginPopup* Popup() { return engine::FindObjectOfType<LoginPopup>(true); }
    bool MainMenuLoaded() { return engine::SceneManager::IsLoaded("MainMenu"); }
    // A canvas that is gone and one that is inactive both count as not shown.
    bool CanvasShown() {
        auto* canvas = engine::GameObject::Find("LoaderCanvas");
        return canvas && canvas->activeSelf();
    }
};

TEST_F(StartupRoadTest, AFreshGuestChoosesGuestInThePopupAndReachesTheMainMenu) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->isShown(); }));
    EXPECT_TRUE(Said("backend ready")) << "the popup comes only once the backend is up";
    EXPECT_EQ(RetentionManager::reportsRequested(), 1) << "sent with the backend load";
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::None);
    EXPECT_TRUE(CanvasShown());

    // As a player would: the button is pressed, and a second press while signing in does nothing.
    const auto press = engine::Press("LoginPopup/Panel/GuestButton");
    ASSERT_TRUE(press) << press.reason;
    // The result of this press is not looked at; the single OnPlayerLoginV3 call checked below
    // shows that it had no effect.
    engine::Press("LoginPopup/Panel/GuestButton");
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_EQ(backend_->CallsTo("OnPlayerLoginV3").size(), 1u);
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Guest);
    const std::string name = NetworkClient::PlayerName();
    // Five letters of "Guest" and eight more characters, as in "Guest12345678".
    ASSERT_EQ(name.size(), 13u);
    EXPECT_EQ(name.substr(0, 5), "Guest");
    EXPECT_TRUE(Prefs::data);
    // The canvas may go a few frames after the scene is loaded. The result is dropped because the
    // next line checks the same thing.
    StepUntil([&] { return !CanvasShown(); }, 10);
    EXPECT_FALSE(CanvasShown());

    // The name goes out once; the content is asked for before the profile.
    Step(5);
    auto names = CallNames();
    // Guards the indexing below. The third call is OnSetPlayerName, which is looked up by name
    // because its position is left open.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "OnDownloadContentV5");
    EXPECT_EQ(names[1], "OnPlayerLoginV3");
    auto sets = backend_->CallsTo("OnSetPlayerName");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].payload, name);
    // The counter reads 1 before any start is counted; the fixture profile has its first
    // tutorial done, so this start is kept.
    EXPECT_EQ(SessionInfo::Session(), 2);
}

TEST_F(StartupRoadTest, AStoredGuestSignsInAtOnceAndKeepsTheName) {
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    Prefs::Set("playerName", std::string("Guest12345678"));
    // With this flag stored the name counts as already sent, so the sign-in must not send it
    // again.
    Prefs::Set("UserNameSaved", true);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_FALSE(Popup() && Popup()->isShown());
    EXPECT_EQ(NetworkClient::PlayerName(), "Guest12345678");
    Step(5);
    EXPECT_TRUE(backend_->CallsTo("OnSetPlayerName").empty()) << "the stored name was sent before";
    EXPECT_TRUE(Said("signed in as Guest12345678"));
}

TEST_F(StartupRoadTest, AGuestRunThenASecondRunOnTheSameDeviceSignsInAsTheSameUser) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->isShown(); }));
    Popup()->OnLoginAsGuest();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    const std::string name = NetworkClient::PlayerName();
    const std::string clientId = NetworkClient::ClientID();
    EXPECT_FALSE(clientId.empty());

    // Nothing is set between the runs: login type, name and client id of the second run have to
    // come from what the first one stored.
    Restart();
    Prepare();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_EQ(NetworkClient::PlayerName(), name);
    EXPECT_EQ(NetworkClient::ClientID(), clientId);
    // Prepare() cleared the recorded lines, so this looks at the second run only.
    EXPECT_FALSE(Said("login popup shown"));
}

TEST_F(StartupRoadTest, TheFirstSceneAfterSignInIsAnnouncedOnceByName) {
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    std::vector<std::string> announced;
    // Subscribed before Boot() so that an announcement made too early would be caught as well.
    auto sub =
        Loader::FirstSceneLoaded().Subscribe([&](const std::string& scene) { announced.push_back(scene); });
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Said("backend ready"); }));
    EXPECT_FALSE(Loader::firstSceneLoaded()) << "the boot scene is not the first scene";
    EXPECT_TRUE(announced.empty());
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    // One more frame gives the announcement time to arrive after the scene counts as loaded.
    Step();
    EXPECT_TRUE(Loader::firstSceneLoaded());
    EXPECT_EQ(announced, std::vector<std::string>{"MainMenu"});

    // Later loads, of the same scene too, are no first scene.
    Loader::LoadLevel("MainMenu", nullptr, engine::LoadSceneMode::Single, true, 0.0f);
    // MainMenuLoaded() is already true from the first load and could not show the second. The
    // raised lines are counted instead: one from the start-up, one from this load.
    ASSERT_TRUE(StepUntil([&] { return TimesOf("scene loaded: MainMenu").size() == 2; }, 60));
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_TRUE(Loader::firstSceneLoaded());

    Restart();
    Prepare();
    EXPECT_FALSE(Loader::firstSceneLoaded()) << "a new run starts without it";
}

TEST_F(StartupRoadTest, TheAutomaticLoginKeepsTheSuccessActionAndSetsOnlyTheFailureAction) {
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    int succeeded = 0;
    Loader::OnLoginSuccess = [&] { ++succeeded; };
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Said("signing in with the stored login type Guest"); }));
    // An action cleared by the automatic login would show here; one replaced by another would
    // leave the counter at 0 below.
    ASSERT_TRUE(Loader::OnLoginSuccess);
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_EQ(succeeded, 1) << "the success action runs first, as for a popup login";
}

// A stored provider that keeps refusing: every 5 s of real time a new attempt, each
// after the previous failure, also while the game's time stands still.
class RefusingProviderTest : public StartupRoadTest, public testing::WithParamInterface<float> {};

// Pairs each attempt after the first with the failure before it, using the real times of the
// raised lines. The test stops at the fourth failure, and four failures need three waits of 5 s,
// about 15 s; the limit of 1800 frames is 30 s at 60 frames a second.
TEST_P(RefusingProviderTest, RetriesFiveSecondsApartWithoutOverlap) {
    engine::Time::SetTimeScale(GetParam());
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Gpg));
    auto& pg = sdk::playgames::PlayGames::Instance();
    // Set() keeps refusing for every attempt, where Push() in the popup test below spoils a single
    // sign-in.
    pg.authenticate().Set(sdk::ScriptStep::Refuse());
    Boot();
    ASSERT_TRUE(StepUntil([&] { return TimesOf("sign-in failed, retrying in 5 s").size() >= 4; }, 60 * 30));
    const auto attempts = TimesOf("signing in with the stored login type Gpg");
    const auto failures = TimesOf("sign-in failed, retrying in 5 s");
    ASSERT_GE(attempts.size(), 4u);
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        // The tolerance is two frames, about 0.033 s: an attempt at 12.0 s needs the failure
        // before it between about 6.97 s and 7.03 s.
        EXPECT_NEAR(attempts[i] - failures[i - 1], 5.0, 2.0 / 60.0) << "attempt " << i;
        EXPECT_GT(attempts[i], failures[i - 1]) << "never before the previous one failed";
    }
    // The silent sign-in at start plus one interactive sign-in per attempt.
    EXPECT_EQ(pg.interactiveCalls(), static_cast<int>(attempts.size()));
    EXPECT_FALSE(MainMenuLoaded());
    EXPECT_TRUE(CanvasShown());
}

// At scale 0 the game's time does not advance, so a retry that waited in scaled time would never
// come and the paused case would run into its frame limit.
INSTANTIATE_TEST_SUITE_P(TimeScales, RefusingProviderTest, testing::Values(1.0f, 0.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             // The exact comparison holds because the parameter is the literal
                             // 0.0f from the list above.
                             return info.param == 0.0f ? std::string("Paused") : std::string("Running");
                         });

TEST_F(StartupRoadTest, OfflineAtStartRetriesTheBackendLoadUntilOnline) {
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    // Without Once() the fault stays in force for each retry until ClearRules() below.
    backend_->On("OnDownloadContentV5").Fault();
    Boot();
    ASSERT_TRUE(
        StepUntil([&] { return TimesOf("backend load failed, retrying in 5 s").size() >= 3; }, 60 * 20));
    const auto fails = TimesOf("backend load failed, retrying in 5 s");
    // 5 s of real time after each failure, plus the few frames the new load takes to fail.
    for (std::size_t i = 1; i < fails.size(); ++i) {
        // Three failures give two gaps, each of which must lie between 5.0 s and about 5.13 s.
        EXPECT_GE(fails[i] - fails[i - 1], 5.0);
        EXPECT_LE(fails[i] - fails[i - 1], 5.0 + 8.0 / 60.0);
    }
    EXPECT_TRUE(CanvasShown());
    EXPECT_FALSE(Popup() && Popup()->isShown());
    // No login call may go out while the backend has not loaded, even though a login type is
    // stored.
    EXPECT_TRUE(backend_->CallsTo("OnPlayerLoginV3").empty());

    // Plays the return of the connection: the next retry gets the normal answer. 600 frames, 10 s
    // at 60 frames a second, leave room for what remains of the 5 s wait.
    backend_->ClearRules();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }, 60 * 10));
    EXPECT_EQ(backend_->CallsTo("OnPlayerLoginV3").size(), 1u);
    EXPECT_EQ(RetentionManager::reportsRequested(), 1) << "the retries load the backend only";
}

TEST_F(StartupRoadTest, APopupLoginThatFailsLeavesThePopupForAnotherTryWithoutARetry) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->isShown(); }));
    // Refuses one sign-in only, so the second press further down goes through.
    sdk::auth::Auth::DefaultInstance().anonymousSignIn().Push(sdk::ScriptStep::Refuse());
    ASSERT_TRUE(engine::Press("LoginPopup/Panel/GuestButton"));
    ASSERT_TRUE(StepUntil([&] { return !Popup()->busy(); }, 60));
    // Eight seconds at 60 frames a second, longer than the 5 s retry of a stored login, so an
    // automatic retry would have shown up by now.
    Step(8 * 60);
    EXPECT_TRUE(Popup()->isShown());
    EXPECT_FALSE(Said("sign-in failed, retrying in 5 s"));
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::None);
    EXPECT_EQ(sdk::auth::Auth::DefaultInstance().anonymousSignIn().calls(), 1);

    ASSERT_TRUE(engine::Press("LoginPopup/Panel/GuestButton"));
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_EQ(FbManager::UserLoginType(), LoginType::Guest);
}

TEST_F(StartupRoadTest, AMalformedContentReplyFailsTheLoadAndIsRetried) {
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    // Only the first reply is malformed. That makes one failure, one wait of 5 s and a second
    // download that succeeds, which the two counts below confirm.
    backend_->On("OnDownloadContentV5").Raw("{ this is not content").Once();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }, 60 * 15));
    EXPECT_EQ(TimesOf("backend load failed, retrying in 5 s").size(), 1u);
    EXPECT_EQ(backend_->CallsTo("OnDownloadContentV5").size(), 2u);
}

// Three runs on one device: gate off, gate on without an age, gate on with an age. The age entered
// in the second run is what keeps the window away in the third, so the order of the runs matters.
TEST_F(StartupRoadTest, TheAgeGateOffShowsNothingAndOnWaitsForTheWindow) {
    // Off (the shipped configuration): straight through.
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_EQ(engine::FindObjectOfType<AgeTagWindow>(true), nullptr);

    // On, with no age stored: the window holds start-up until an age is entered.
    Restart();
    Prepare();
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    adHost_->ServeText(sdk::adhost::AdHost::kAgeConfigPath, kGateOn);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Said("age window shown"); }, 120));
    auto* window = engine::FindObjectOfType<AgeTagWindow>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShown);
    // 600 frames are 10 s at 60 frames a second; the backend must not become ready in all that
    // time, since only SetAge() lets the start-up go on.
    Step(600);
    EXPECT_FALSE(Said("backend ready"));
    // Born on the first of January 27 years ago.
    window->year->SetValue(27);
    window->SetAge();
    EXPECT_EQ(AgeTagManager::GetAge(), 27);
    // Taken right after the age is confirmed, so that the difference below covers the whole delay
    // before the backend is ready.
    const double confirmed = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_GE(TimesOf("backend ready").front() - confirmed, 1.0) << "one second after the window";
    StepUntil([&] { return !CanvasShown(); }, 10);
    EXPECT_FALSE(CanvasShown());

    // On, with an age stored: nothing is shown.
    Restart();
    Prepare();
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    adHost_->ServeText(sdk::adhost::AdHost::kAgeConfigPath, kGateOn);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_FALSE(Said("age window shown"));
}

TEST_F(StartupRoadTest, StartUpDoesNotWaitForTheConsentStepButTheAdModuleDoes) {
    // The consent answer is kept back until ReleaseHeld(), which leaves the step open for as long
    // as the test needs.
    sdk::consent::Consent::Instance().update().Push(sdk::ScriptStep::Succeed().Held());
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    // Real time is still below the consent wait, so the main menu cannot have come because that
    // wait ran out.
    EXPECT_LT(engine::Time::realtimeSinceStartup(), CMPManager::kConsentWaitSeconds);
    EXPECT_FALSE(CMPManager::ConsentStepEnded());
    ASSERT_NE(MyAdManager::instance(), nullptr);
    EXPECT_EQ(MyAdManager::instance()->stage(), QEL::Ads::AdManagerCore::Stage::WaitingForConsent);
    // From here the held answer may arrive; the step has to end and the ad manager to leave its
    // waiting stage within ten frames each.
    sdk::StandInPump::ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return CMPManager::ConsentStepEnded(); }, 10));
    ASSERT_TRUE(StepUntil(
        [&] { return MyAdManager::instance()->stage() != QEL::Ads::AdManagerCore::Stage::WaitingForConsent; },
        10));
}

TEST_F(StartupRoadTest, WithoutTheAgeWindowsTemplateStartUpGoesOnAndNoAdModuleRuns) {
    // The template is registered for the whole program and not per test, so taking it away needs
    // the restore below.
    engine::WithdrawPrefabResource(AgeTagWindow::kTemplatePath);
    // The other tests of this program find the template again.
    struct Restore {
        // Runs when the scope ends, also when a failed ASSERT leaves the test early.
        ~Restore() { content::RegisterPrefabs(); }
    } restore;
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    adHost_->ServeText(sdk::adhost::AdHost::kAgeConfigPath, kGateOn);
    engine::LogCapture log;
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Loader] set-up error: no template \"AgeTagCanvas\""));
    EXPECT_TRUE(Said("age window missing"));
    EXPECT_FALSE(Said("age window shown"));
    EXPECT_EQ(engine::FindObjectOfType<AgeTagWindow>(true), nullptr);
    // -1 is the value while no age has been entered.
    EXPECT_EQ(AgeTagManager::GetAge(), -1);
    // Twelve seconds at 60 frames a second give an ad module that starts late the time to show
    // itself.
    Step(60 * 12);
    ASSERT_NE(MyAdManager::instance(), nullptr);
    EXPECT_EQ(MyAdManager::instance()->stage(), QEL::Ads::AdManagerCore::Stage::WaitingForAge);
    EXPECT_EQ(QEL::Ads::Internal::ModuleManager::adSetter(), nullptr)
        << "no module, nothing asked of a network";
}

TEST_F(StartupRoadTest, TheStartUpActivatesTheSocialSdkAndHandsThePurchaseEventsToTheAnalytics) {
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MainMenuLoaded(); }));
    ASSERT_TRUE(IapPurchaseServices::logEvent);
    ASSERT_TRUE(IapPurchaseServices::logIapEvent);
    IapPurchaseServices::logEvent("exchange_soft_2");
    IapPurchaseServices::logIapEvent("iap_hard_1", "hard_1");

    // Each entry is an event's name and its number of parameters. Two calls make three events,
    // because the first in-app purchase is reported once more under a name with "first_" in front.
    std::vector<std::string> backendEvents;
    for (const auto& e : sdk::backend::Analytics::events())
        backendEvents.push_back(e.name + " " + std::to_string(e.parameters.size()));
    EXPECT_EQ(backendEvents,
              (std::vector<std::string>{"exchange_soft_2 24", "iap_hard_1 25", "first_iap_hard_1 25"}));
    EXPECT_EQ(sdk::social::Social::Instance().appEvents().size(), 3u) << "to every sink";

    // Only the first line of the log is read, so the activation has to be written before any other
    // event.
    std::ifstream log(dataPath() / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(log, first));
    EXPECT_NE(first.find(R"("sink":"social","name":"app_activated")"), std::string::npos) << first;
}

}  // namespace
