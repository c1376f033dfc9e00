// The ad manager's life cycle: one instance, Init's steps, the configuration wait, the rating
// check, the source mapping, the version test, the scene marks, test mode and the rewarded
// videos through the first network's module over its stand-in.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "game/ads/game/AdManager.h"
#include "game/ads/game/GameAdParameters.h"
#include "game/ads/game/MyAdManager.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/android/ConnectivityPlugin.h"
#include "sdk/android/VersionCodePlugin.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Ads::AdHelper;
using QEL::Ads::AdParameters;
using QEL::Ads::AgeTagManager;
using QEL::ProjectPluginParameters::ParameterManager;
using sdk::adhost::AdHost;
using Stage = QEL::Ads::AdManagerCore::Stage;
using sdk::ads::AdNetwork;

int RewardedLoads() { return AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad); }

// A manager of the library whose protected steps a test may take.
class TestAdManager : public QEL::Ads::AdManagerBase<TestAdManager> {
public:
    // Does nothing, so a test can take single steps such as SetConfig without downloads or waits
    // starting around them.
    void Init() override {}
    using AdManagerCore::CheckESRB;
    using AdManagerCore::SetConfig;
    // Puts a module in place as if the start had created it. The pointer and the flag are set
    // together, so the manager never sees a flag without a module. The test keeps its own shared
    // pointer and can still read the counts after the manager is destroyed.
    void UseModule(std::shared_ptr<QEL::Ads::Internal::IAdSetter> module) {
        adSetter = std::move(module);
        adSetterInitialized = true;
    }
};

// A module that counts what the manager asks of it.
using CountingModule = ads_test::FakeModule;

// Runs the managers against a host on this machine that serves both configuration documents.
// googletest builds a new fixture for each test, so request counts and served texts do not carry
// over.
class AdManagerTest : public testing_support::EngineTest {
protected:
    // Passes on the two members below. A derived fixture that wants other values has to set them
    // in its constructor, which runs before SetUp.
    void Configure(engine::EngineConfig& config) override {
        config.deviceCulture = culture;
        config.isEditor = editor;
    }
    void SetUp() override {
        EngineTest::SetUp();
        PointAtHost();
    }
    // Points both configuration addresses at the host. This has to be done before Init, which
    // hands the address of the ad configuration to the downloader.
    void PointAtHost() {
        ParameterManager::SetOverride("url_ad_tag_config", host.Url(AdHost::kAgeConfigPath));
        ParameterManager::SetOverride("ad_config", host.Url(AdHost::kAdConfigPath));
    }
    // Creates the manager if there is none and runs Init. The result is dereferenced, so this
    // cannot be called after the manager was destroyed, when Instance() returns null.
    MyAdManager& Started() {
        MyAdManager* ads = MyAdManager::Instance();
        ads->Init();
        return *ads;
    }
    // Steps frames until the condition holds and tells whether it did within the limit, 600 frames
    // unless stated. Use it for things that must happen, because the downloads take a varying
    // number of frames.
    bool StepUntil(const std::function<bool()>& done, int frames = 60 * 10) {
        return ads_test::StepUntil(engine(), &host, done, frames);
    }
    // Steps a fixed number of frames. It suits checks that something does not happen, or that a
    // countdown has moved by a known amount.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) ads_test::PacedStep(engine(), &host);
    }

    std::string culture = "fr-CA";
    bool editor = false;
    AdHost host;
};

// The instance must outlive a scene change, yet must not come back once destroyed. Otherwise a
// late call during shutdown would create a second manager.
TEST_F(AdManagerTest, OneInstanceKeptAcrossLoadsAndNoneAfterItIsDestroyed) {
    MyAdManager* ads = MyAdManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(MyAdManager::Instance(), ads);
    EXPECT_EQ(MyAdManager::instance(), ads);
    EXPECT_EQ(ads->gameObject().name(), "AdManager");
    engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Elsewhere");
    // The load is given two frames to take place before the pointer is compared again.
    Step(2);
    EXPECT_EQ(MyAdManager::Instance(), ads) << "kept across a single load";

    engine::DestroyImmediate(&ads->gameObject());
    EXPECT_TRUE(MyAdManager::applicationIsQuitting());
    // From here Instance() returns null, so code that may run during shutdown has to check the
    // pointer.
    EXPECT_EQ(MyAdManager::Instance(), nullptr) << "none, not a destroyed manager";
    EXPECT_EQ(engine::GameObject::Find("AdManager"), nullptr) << "and no new one";
}

TEST_F(AdManagerTest, InitTakesItsStepsAndTheWaitGoesOnToTheVersionTest) {
    MyAdManager* ads = MyAdManager::Instance();
    EXPECT_EQ(ads->InitProgress(), 0.0f);
    EXPECT_EQ(ads->stage(), Stage::NotStarted);
    ads->Init();
    // The progress reaches 1 as soon as Init returns, although the stage is still waiting for the
    // configuration. It measures Init's own steps and not the readiness for ads; stage() tells
    // that.
    EXPECT_EQ(ads->InitProgress(), 1.0f);
    EXPECT_TRUE(ads->gameObject().GetComponent<AgeTagManager>());
    EXPECT_EQ(ads->ageTagManager.Get(), ads->gameObject().GetComponent<AgeTagManager>());
    auto* handler = ads->configHandlerComponent();
    ASSERT_NE(handler, nullptr);
    // The handler sits below the manager's object and the downloader below the handler's.
    EXPECT_EQ(handler->gameObject().transform().parent(), &ads->gameObject().transform());
    EXPECT_EQ(handler->downloader().gameObject().transform().parent(), &handler->gameObject().transform());
    EXPECT_EQ(handler->downloader().configUrl, host.Url(AdHost::kAdConfigPath)) << "the address went on";
    EXPECT_EQ(ads->currentLocale(), "fr-CA") << "the device culture";
    EXPECT_EQ(AdParameters::current.appId, "kordavin-standin-app");
    EXPECT_EQ(engine::Preferences::GetString("mediationSource"), "adMob");
    // The default "-" tells an empty stored text from a missing key: Init has written an empty
    // list of excluded versions.
    EXPECT_EQ(engine::Preferences::GetString("appVersionNoAds", "-"), "");
    // The ad configuration is downloaded first; the age-gate configuration is asked for once
    // that has ended.
    EXPECT_EQ(ads->stage(), Stage::WaitingForConfig);
    // A request at this point would mean that the two downloads had started side by side, while
    // the second must wait for the end of the first.
    EXPECT_EQ(host.Requests(AdHost::kAgeConfigPath), 0);
    EXPECT_FALSE(ads->IsAgeTagManagerReady());
    ASSERT_TRUE(StepUntil([&] { return ads->stage() == Stage::ModuleReady; }));
    EXPECT_EQ(host.Requests(AdHost::kAdConfigPath), 1);
    EXPECT_TRUE(ads->IsAgeTagManagerReady());
    EXPECT_EQ(host.Requests(AdHost::kAgeConfigPath), 1);
    EXPECT_EQ(AdParameters::current.applicationContentRating, "T");
    EXPECT_TRUE(ads->configHandlerComponent()->IsConfigReady())
        << "the host's rules chose a sub-configuration";

    // The count is taken before the second Init and compared after five frames, so that a download
    // started with a delay would also be noticed.
    const int before = host.Requests(AdHost::kAgeConfigPath);
    ads->Init();
    Steps(5);
    EXPECT_EQ(host.Requests(AdHost::kAgeConfigPath), before) << "a second Init starts nothing";
}

class EditorAdManagerTest : public AdManagerTest {
protected:
    // Set in the constructor so that the value is there when Configure passes it to the engine.
    EditorAdManagerTest() { editor = true; }
};

TEST_F(EditorAdManagerTest, ADevelopmentHostTakesTheMockLocale) {
    EXPECT_EQ(Started().currentLocale(), "en-GB");
}

// The first scene cannot load before the ad configuration is settled, so the boot must not
// wait for a scene mark to count the download's time-out.
TEST_F(AdManagerTest, AHeldConfigurationHostHoldsTheStartForTheRemoteTimeOutOnly) {
    host.SetMode(AdHost::kAdConfigPath, sdk::adhost::Mode::Hold);
    MyAdManager& ads = Started();
    // Makes sure the request is really held at the host before frames are counted. Otherwise a
    // slow connection could look like the time-out under test.
    ASSERT_TRUE(host.WaitForRequests(AdHost::kAdConfigPath, 1, 10.0));
    // The remote time-out is 5 seconds by default. At 60 frames a second that is 300 frames, so
    // after 290 the manager must still be waiting.
    Steps(60 * 5 - 10);
    EXPECT_EQ(ads.stage(), Stage::WaitingForConfig);
    EXPECT_EQ(ads.sceneLoadedMarks(), 0);
    // The rest of the time-out and the later steps get 120 more frames. No scene mark has been
    // made by then, which shows that the countdown does not depend on one.
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }, 60 * 2));
    EXPECT_EQ(ads.configHandlerComponent()->downloader().currentConfigSource(),
              QEL::Ads::Internal::ConfigSource::Local);
    EXPECT_EQ(ads.configHandlerComponent()->CurrentSubConfigName(), "default")
        << "the shipped rules, first run";
    // Lets the late answer through. It is stored in the preferences, but the rules in force stay
    // the shipped ones, so a run does not change its configuration halfway.
    host.Release();
    ASSERT_TRUE(StepUntil([&] { return engine::Preferences::HasKey("AdConfig"); }));
    EXPECT_EQ(ads.configHandlerComponent()->config.id, "kordavin-shipped-1")
        << "stored for the next run only";
}

TEST_F(AdManagerTest, TheAgeDownloadWaitsAndTheAgeQuestionIsFalseUntilAConfigurationIsInForce) {
    host.SetMode(AdHost::kAgeConfigPath, sdk::adhost::Mode::Hold);
    // The age is stored beforehand, so a missing age cannot be the reason for the waiting checked
    // below; the gate configuration alone is outstanding.
    AgeTagManager::SetAge(30);
    MyAdManager& ads = Started();
    // The ad configuration's download comes first, over loopback: under load it can take more
    // frames than a fixed count, so wait for the held age request itself, then hold a while.
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::WaitingForAgeConfig; }));
    ASSERT_TRUE(host.WaitForRequests(AdHost::kAgeConfigPath, 1, 10.0));
    Steps(120);
    EXPECT_EQ(ads.stage(), Stage::WaitingForAgeConfig);
    EXPECT_FALSE(AgeQuestionSettled()) << "an age is stored, but no gate configuration is in force";
    EXPECT_EQ(RewardedLoads(), 0);
    // With the answer let through, the age stored before satisfies the gate and the start goes on
    // to the module without another question.
    host.Release();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }));
    EXPECT_EQ(AgeTagManager::currentSource, AgeTagManager::Source::Downloaded);
}

TEST_F(AdManagerTest, WithTheGateOnTheModuleStepWaitsForTheAge) {
    // Served before the manager starts, because the document is asked for once during the start.
    host.ServeText(AdHost::kAgeConfigPath, R"({"systemEnabled": true, "esrb": "T"})");
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::WaitingForAge; }));
    // 300 frames without a stored age must change nothing: this wait has no time-out within that
    // span, unlike the one for the ad configuration.
    Steps(300);
    EXPECT_EQ(ads.stage(), Stage::WaitingForAge);
    EXPECT_EQ(RewardedLoads(), 0) << "nothing is requested before the age";
    AgeTagManager::SetAge(20);
    Steps(2);
    EXPECT_EQ(ads.stage(), Stage::ModuleReady);
    ASSERT_TRUE(StepUntil([&] { return RewardedLoads() == 5; })) << "one load per rewarded slot";
    // Another 300 frames show that the five loads are not repeated while their videos wait to be
    // shown.
    Steps(60 * 5);
    EXPECT_EQ(RewardedLoads(), 5);
}

// A served age-gate document and the rating that must be in force once it has been read.
struct RatingCase {
    const char* name;
    const char* served;
    const char* rating;
};
void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }
class RatingCheck : public AdManagerTest, public ::testing::WithParamInterface<RatingCase> {};

// The rating is checked against the known list and taken over in the list's spelling, so "e10+"
// becomes "E10+". An unlisted or missing rating leaves the application's own "T" in place.
TEST_P(RatingCheck, AListedRatingOfTheConfigurationBecomesTheApplications) {
    host.ServeText(AdHost::kAgeConfigPath, GetParam().served);
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.IsAgeTagManagerReady(); }));
    EXPECT_EQ(AdParameters::current.applicationContentRating, GetParam().rating);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RatingCheck,
    ::testing::Values(RatingCase{"a listed rating", R"({"systemEnabled": false, "esrb": "M17+"})", "M17+"},
                      RatingCase{"a listed rating in lower case",
                                 R"({"systemEnabled": false, "esrb": "e10+"})", "E10+"},
                      RatingCase{"the same rating", R"({"systemEnabled": false, "esrb": "T"})", "T"},
                      RatingCase{"an unlisted rating", R"({"systemEnabled": false, "esrb": "PG-13"})", "T"},
                      RatingCase{"no rating", R"({"systemEnabled": false})", "T"}),
    testing_support::CaseName{});

// The switch as the configuration spells it, the source it must select and the text that must end
// up in the preferences.
struct SourceCase {
    const char* name;
    const char* mediationSwitch;
    AdHelper::MediationSource source;
    const char* stored;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
class SourceMapping : public testing_support::EngineTest, public ::testing::WithParamInterface<SourceCase> {};

// SetConfig is called directly, so no download takes part. It stores the exact form of the name,
// "heyzap" for "HEYZAP", because the later read of that preference compares exactly. A missing or
// unknown switch gives adMob.
TEST_P(SourceMapping, TheConfigurationsSwitchIsReadWithoutRegardToCase) {
    QEL::Ads::Internal::AdConfig config;
    config.mediationSwitch = GetParam().mediationSwitch;
    config.appVersionNoAds = {120, 121};
    TestAdManager::Instance()->SetConfig(config);
    EXPECT_EQ(AdHelper::mediationSource, GetParam().source);
    EXPECT_EQ(engine::Preferences::GetString("mediationSource"), GetParam().stored);
    EXPECT_EQ(engine::Preferences::GetString("appVersionNoAds"), "120,121,");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SourceMapping,
    ::testing::Values(SourceCase{"admob", "admob", AdHelper::MediationSource::adMob, "adMob"},
                      SourceCase{"IronSource", "IronSource", AdHelper::MediationSource::ironsource,
                                 "ironsource"},
                      SourceCase{"heyzap", "HEYZAP", AdHelper::MediationSource::heyzap, "heyzap"},
                      SourceCase{"missing", "", AdHelper::MediationSource::adMob, "adMob"},
                      SourceCase{"unknown", "someothernetwork", AdHelper::MediationSource::adMob, "adMob"}),
    testing_support::CaseName{});

// An application version code and whether the version test must shut the ads off for it.
struct VersionCase {
    const char* name;
    int versionCode;
    bool excluded;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
class VersionTest : public AdManagerTest, public ::testing::WithParamInterface<VersionCase> {};

// The excluded list read back always ends with a 0, so a version code of 0 shows no ads.
TEST_P(VersionTest, AnExcludedVersionRequestsNothing) {
    // Set before the start, since the version test runs as part of it.
    sdk::android::VersionCodePlugin::SetVersionCode(GetParam().versionCode);
    MyAdManager& ads = Started();
    // Waits for either outcome, so a wrong one fails at the comparison below with both stages
    // shown, and not as a wait that ran out.
    ASSERT_TRUE(StepUntil(
        [&] { return ads.stage() == Stage::ModuleReady || ads.stage() == Stage::VersionExcluded; }));
    EXPECT_EQ(ads.stage(), GetParam().excluded ? Stage::VersionExcluded : Stage::ModuleReady);
    EXPECT_EQ(AdHelper::currentAppVersionNoAds, GetParam().excluded);
    EXPECT_EQ(ads.AdsEnabled(), !GetParam().excluded);
    // Eight seconds of frames give the rewarded slots time to load in the allowed case, and give a
    // wrong request time to appear in the excluded one.
    Steps(60 * 8);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(ads.IsRewardedVideoReady(slot), !GetParam().excluded) << slot;
    EXPECT_EQ(RewardedLoads(), GetParam().excluded ? 0 : 5);
    EXPECT_FALSE(ads.ShowInGameInterstitial("trigger_interstitial"));
}

// No version is listed as excluded here. Code 0 still matches the 0 that ends the list read back,
// while code 1 matches nothing.
INSTANTIATE_TEST_SUITE_P(Table, VersionTest,
                         ::testing::Values(VersionCase{"version code 0", 0, true},
                                           VersionCase{"the applications version code 1", 1, false}),
                         testing_support::CaseName{});

TEST_F(AdManagerTest, EverySceneMarkSetsTheCountdownAgainAndOneRoutineCountsIt) {
    MyAdManager* ads = MyAdManager::Instance();
    ads->MarkSceneLoaded();  // before Init (a loader that never started): only counted
    EXPECT_EQ(ads->sceneLoadedMarks(), 1);
    // The counters are given their own storage before Init. From then on they count as not ready
    // until that storage is marked ready or its wait runs out, which is why the next check is
    // false.
    ads->SetCustomPrefsMethods([](const std::string&, const std::string&) {},
                               [](const std::string&) { return std::string(); });
    ads->Init();
    EXPECT_FALSE(ads->CounterStorageReadyOrTimedOut());
    ads->MarkSceneLoaded();
    EXPECT_TRUE(ads->configHandlerComponent()->firstSceneLoaded);
    EXPECT_FLOAT_EQ(ads->customPrefsTimeoutRemaining(), 60.0f);
    // 60 frames are one second, which takes the remaining time from 60 to 59.
    Steps(60);
    EXPECT_NEAR(ads->customPrefsTimeoutRemaining(), 59.0f, 0.02f);
    ads->MarkSceneLoaded();
    EXPECT_FLOAT_EQ(ads->customPrefsTimeoutRemaining(), 60.0f) << "set again";
    // The second mark must reuse the running countdown. Two routines counting side by side would
    // take off two seconds in these 60 frames and leave 58.
    Steps(60);
    EXPECT_NEAR(ads->customPrefsTimeoutRemaining(), 59.0f, 0.02f) << "one second, counted once";
    ads->MarkCustomPrefsReady();
    EXPECT_TRUE(ads->CounterStorageReadyOrTimedOut());
    // Remembered after the storage was marked ready, to show that the countdown stops at once and
    // does not run on to zero.
    const float left = ads->customPrefsTimeoutRemaining();
    Steps(30);
    EXPECT_FLOAT_EQ(ads->customPrefsTimeoutRemaining(), left) << "the countdown has ended";
    ads->MarkLoaderFinished();
    EXPECT_EQ(ads->loaderFinishedMarks(), 1);
}

// The counting module is put in by hand, so no start, host or network has a part in the counts.
TEST_F(AdManagerTest, TheModuleIsTickedEachFramePausedWithTheApplicationAndShutDownLast) {
    auto module = std::make_shared<CountingModule>();
    TestAdManager* ads = TestAdManager::Instance();
    ads->UseModule(module);
    Step(3);
    EXPECT_EQ(module->ticks, 3);
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    // Both changes must reach the module in the order they were sent: a pause, then a resume.
    EXPECT_EQ(module->pauses, (std::vector<bool>{true, false}));
    ads->MarkLoaderFinished();
    EXPECT_TRUE(module->ingameMain) << "the in-game unit is main once the loader is done";
    EXPECT_TRUE(ads->FirstInterstitialReadyOrTimedOut());
    engine::DestroyImmediate(&ads->gameObject());
    // Destroying the manager must shut its module down exactly once. The count can be read because
    // the test still owns the module.
    EXPECT_EQ(module->shutdowns, 1);
    EXPECT_TRUE(TestAdManager::applicationIsQuitting());
}

// This manager differs from the one above in two settings: it does not wait for an address, and it
// holds back its first requests until told to start them.
TEST_F(AdManagerTest, TheOtherManagerDownloadsFromTheConfigurationsOwnAddressAndHoldsItsRequests) {
    AdManager* other = AdManager::Instance();
    other->Init();
    EXPECT_TRUE(AdParameters::current.delayInitialRequests);
    EXPECT_FALSE(AdParameters::current.waitForConfigUrl);
    other->SetConfigUrl("https://elsewhere.example/ad_config.json");
    // An address given to it is not passed on to the downloader, so the start can go on without
    // one.
    EXPECT_TRUE(other->configHandlerComponent()->downloader().configUrl.empty()) << "it waits for no address";
    ASSERT_TRUE(StepUntil([&] { return other->stage() == Stage::ModuleReady; }));
    // instance() looks without creating, so this shows that the start of one manager did not bring
    // the other into being.
    EXPECT_EQ(MyAdManager::instance(), nullptr) << "an instance and events of its own";
    Steps(60 * 3);
    // ModuleReady does not yet mean that requests may go out. For this manager that also takes
    // StartDelayedRequests, after which the five rewarded loads follow.
    EXPECT_FALSE(other->IsReadyForRequests());
    EXPECT_EQ(RewardedLoads(), 0) << "its first requests wait to be started";
    other->StartDelayedRequests();
    EXPECT_TRUE(other->IsReadyForRequests());
    ASSERT_TRUE(StepUntil([&] { return RewardedLoads() == 5; }));
}

TEST_F(AdManagerTest, TheContentCeilingIsStored) {
    MyAdManager& ads = Started();
    // The ceiling goes into the same preference that the content filter is read from, so the value
    // read back is the one just set.
    ads.SetMaxAdContentRating(AdHelper::AdContentFiltering::PG);
    EXPECT_EQ(engine::Preferences::GetString("adContentFiltering"), "PG");
    EXPECT_EQ(AdHelper::AdContentFilteringVal(), AdHelper::AdContentFiltering::PG);
}

// Test mode replaces the current parameters, and the application id becomes empty. The
// connectivity and age tests must be carried over, since without them the helpers would answer
// offline and not settled.
TEST_F(AdManagerTest, TestModeKeepsTheConnectivityAndAgeTests) {
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }));
    MyAdManager::SetTestMode(true);
    EXPECT_TRUE(MyAdManager::IsTestMode());
    EXPECT_TRUE(AdHelper::testModeEnabled) << "on Android the test devices are announced";
    EXPECT_TRUE(AdParameters::current.appId.empty()) << "the rest are defaults";
    EXPECT_TRUE(MyAdManager::IsConnected());
    EXPECT_TRUE(AdHelper::AgeTagFinished());
    // Changing the plug-in's state afterwards shows that the kept function still asks the device
    // and does not return a constant.
    sdk::android::ConnectivityPlugin::SetConnected(false);
    EXPECT_FALSE(MyAdManager::IsConnected());
}

// Starts with a loaded rewarded slot and records the four outcomes in one list, so the tests can
// check the order of the events as well as their number.
class RewardedTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        ads = &Started();
        // Rewarded videos load over several frames. An ASSERT that fails in SetUp keeps the test
        // body from running with nothing loaded.
        ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoReady(5); }));
        subscriptions += MyAdManager::Events().RewardedVideoReceivedRewardEvent.Subscribe(
            [this](const std::string& unit) { said.push_back("reward " + unit); });
        subscriptions += MyAdManager::Events().RewardedVideoReceiveRewardFailedEvent.Subscribe(
            [this](const std::string& unit) { said.push_back("no reward " + unit); });
        subscriptions += MyAdManager::Events().RewardedVideoDismissedEvent.Subscribe(
            [this](const std::string& unit) { said.push_back("dismissed " + unit); });
        subscriptions += MyAdManager::Events().RewardedVideoFailedToPlayEvent.Subscribe(
            [this](const std::string& unit) { said.push_back("failed " + unit); });
    }
    MyAdManager* ads = nullptr;
    engine::SubscriptionBag subscriptions;
    std::vector<std::string> said;
};

TEST_F(RewardedTest, AWatchedVideoPaysThenClosesAndIsLoadedAgain) {
    for (int slot = 1; slot <= 5; ++slot) EXPECT_TRUE(ads->IsRewardedVideoReady(slot)) << slot;
    EXPECT_FALSE(ads->IsRewardedVideoReady(6)) << "no unit";
    // The call only begins the show. The events arrive in later frames, so a caller may finish its
    // own work after the call before it hears of the result.
    ads->ShowRewardedVideo(2);
    EXPECT_TRUE(said.empty()) << "never inside the call";
    Steps(2);
    // The reward comes before the close, so a subscriber that ends its reward screen on the close
    // has already been told of the payment.
    EXPECT_EQ(said, (std::vector<std::string>{"reward kordavin-standin-rewarded-02",
                                              "dismissed kordavin-standin-rewarded-02"}));
    EXPECT_FALSE(ads->IsRewardedVideoReady(2)) << "used up";
    ASSERT_TRUE(StepUntil([&] { return ads->IsRewardedVideoReady(2); }, 60 * 5))
        << "requested again on the close";
}

TEST_F(RewardedTest, AVideoClosedEarlyOrNotShownPaysNothing) {
    AdNetwork::Current().SetShow(sdk::ads::ShowScript::CloseEarly());
    ads->ShowRewardedVideo(1);
    // A close without the reward is waited on for six more frames.
    Steps(8);
    AdNetwork::Current().SetShow(sdk::ads::ShowScript::Refused());
    // Slot 3 must add nothing to the list: the expected events all belong to slot 1.
    ads->ShowRewardedVideo(3);
    Steps(8);
    EXPECT_EQ(said, (std::vector<std::string>{"no reward kordavin-standin-rewarded-01",
                                              "dismissed kordavin-standin-rewarded-01"}))
        << "a refused show is reported by nothing on this network's path";
}

// The videos are already loaded, so losing the connection is what makes them unavailable.
TEST_F(RewardedTest, OfflineNothingIsReadyAndNothingShows) {
    sdk::android::ConnectivityPlugin::SetConnected(false);
    Steps(1);
    EXPECT_FALSE(ads->IsRewardedVideoReady(1));
    // Compared after the call to show that the request is stopped before it reaches the network,
    // and not refused by it.
    const int shows = AdNetwork::Current().Count(AdNetwork::Kind::RewardedShow);
    ads->ShowRewardedVideo(1);
    Steps(2);
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedShow), shows);
    EXPECT_TRUE(said.empty());
}

TEST_F(RewardedTest, ASubscriberFromAnotherThreadHearsTheEvents) {
    // Declared outside the thread so that the subscription outlives it.
    engine::Subscription fromWorker;
    std::vector<std::string> heard;
    // The thread is joined at once, so the subscription is complete before the show begins. The
    // test is about subscribing from another thread, not about doing so during a show.
    std::thread([&] {
        fromWorker = MyAdManager::Events().RewardedVideoReceivedRewardEvent.Subscribe(
            [&](const std::string& unit) { heard.push_back(unit); });
    }).join();
    ads->ShowRewardedVideo(4);
    Steps(2);
    EXPECT_EQ(heard, std::vector<std::string>{"kordavin-standin-rewarded-04"});
}

TEST_F(AdManagerTest, TheStatusTextSaysTheStageAndTheLocale) {
    MyAdManager& ads = Started();
    ASSERT_TRUE(StepUntil([&] { return ads.stage() == Stage::ModuleReady; }));
    // The text is searched for parts and not compared as a whole, so other lines can be added to
    // it without breaking the test. The five parts here need to keep their wording.
    const std::string text = ads.GetDebugString();
    for (const char* part : {"stage: module initialised", "locale: fr-CA", "ads enabled: yes",
                             "version excluded: no", "config downloader: finished"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
