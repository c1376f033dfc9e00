// The first network's module over the network's stand-in: its request configuration, its
// units by slot, the rewarded show's two events in one drain, the banner's one connection,
// and the road from the network's thread to the core's re-request.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdMobAdsListener.h"
#include "game/ads/mediation/AdMobManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/game/ads/AdRig.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdHelper;
using QEL::Ads::AgeTagManager;
using QEL::Ads::Internal::AdMobAdsListener;
using QEL::Ads::Internal::AdMobManager;
using sdk::ads::AdNetwork;
using sdk::ads::LoadOutcome;
using sdk::ads::LoadScript;
using sdk::ads::MaxAdContentRating;
using sdk::ads::RequestConfiguration;
using Consent = sdk::ads::TagForUnderAgeOfConsent;
using Child = sdk::ads::TagForChildDirectedTreatment;

// The core's part each frame: the module's Tick.
class Ticker : public engine::Behaviour {
public:
    // Start adds the component first and assigns the module afterwards, so an update with no
    // module yet does nothing.
    void Update() override {
        if (module) module->Tick();
    }
    std::shared_ptr<AdMobManager> module;
};

// One row sets the four inputs of the request configuration and the whole configuration expected
// from them, so a tag that should stay unspecified is checked as strictly as one that is set.
struct ConfigurationCase {
    const char* name;
    AdHelper::AdContentFiltering filter;
    bool gateOn;
    int age;
    bool testMode;
    RequestConfiguration expected;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so a failing row is reported by its name
// and not as a dump of bytes.
void PrintTo(const ConfigurationCase& c, std::ostream* os) { *os << c.name; }
class RequestConfigurationTable : public testing_support::EngineTest,
                                  public ::testing::WithParamInterface<ConfigurationCase> {};

// The filter, the gate, the age and the test mode are static state, so they are all set before
// Init. The configuration is then read back from the network, which is where Init has to have put
// it.
TEST_P(RequestConfigurationTable, TheNetworkStartsUnderTheTagsTheCeilingAndTheTestDevices) {
    const ConfigurationCase& c = GetParam();
    AdHelper::SetAdContentFilteringVal(c.filter);
    QEL::Ads::AgeTagConfig gate = QEL::Ads::AgeTagConfig::Default();
    gate.SystemEnabled = c.gateOn;
    // The two limits differ so that one age can fall between them: 10 is under both, 14 is under
    // 15 but not under 12, and 30 is under neither.
    gate.TagForChildDirectedTreatment = 12;
    gate.tag_for_under_age_of_consent = 15;
    AgeTagManager::currentConfig = gate;
    AgeTagManager::SetAge(c.age);
    AdHelper::testModeEnabled = c.testMode;
    AdMobManager module;
    module.Init("app", "entry", "ingame", {}, "banner");
    EXPECT_EQ(AdNetwork::Current().requestConfiguration(), c.expected);
    // A second start of the network by the same Init would fail here even if the configuration
    // matched.
    EXPECT_EQ(AdNetwork::Current().initializeCalls(), 1);
}

// Builds the expected value from a default configuration. The device list is taken from
// AdHelper::testDevices, so a change to that list needs no change here, and without test devices
// the list keeps its default.
RequestConfiguration Config(std::optional<MaxAdContentRating> rating, Consent consent, Child child,
                            bool testDevices) {
    RequestConfiguration r;
    r.maxAdContentRating = rating;
    r.tagForUnderAgeOfConsent = consent;
    r.tagForChildDirectedTreatment = child;
    if (testDevices) r.testDeviceIds = AdHelper::testDevices;
    return r;
}

using F = AdHelper::AdContentFiltering;
// With the gate on, age 10 gives True for both tags, 14 gives True for consent and False for child
// treatment, and 30 gives False for both. With the gate off both stay Unspecified, even at age 10.
// The ceiling follows the filter whatever the gate says, and F::None leaves it unset.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestConfigurationTable,
    ::testing::Values(
        ConfigurationCase{"no filter gate off", F::None, false, 30, false,
                          Config(std::nullopt, Consent::Unspecified, Child::Unspecified, false)},
        ConfigurationCase{"G gate on a child of 10", F::G, true, 10, false,
                          Config(MaxAdContentRating::G, Consent::True, Child::True, false)},
        ConfigurationCase{"PG gate on 14 years", F::PG, true, 14, false,
                          Config(MaxAdContentRating::PG, Consent::True, Child::False, false)},
        ConfigurationCase{"T gate on an adult in test mode", F::T, true, 30, true,
                          Config(MaxAdContentRating::T, Consent::False, Child::False, true)},
        ConfigurationCase{"MA gate off in test mode", F::MA, false, 10, true,
                          Config(MaxAdContentRating::MA, Consent::Unspecified, Child::Unspecified, true)}),
    testing_support::CaseName{});

// Tests call Start themselves instead of relying on SetUp, because the entry id and the rewarded
// slots differ between them.
class Module : public testing_support::EngineTest {
protected:
    // Init runs before the subscriptions are made, so heard holds only what the listener reports
    // afterwards. The ticker shares the module, and without it no frame would call Tick.
    void Start(const std::string& entryId, const std::map<std::string, std::string>& rewarded) {
        ticker = engine::GameObject::Create("Core").AddComponent<Ticker>();
        ticker->module = module;
        module->Init("app", entryId, "ingame", rewarded, "banner");
        auto& e = AdMobAdsListener::events();
        bag +=
            e.onRewardedVideoReceivedEvent.Subscribe([this](const std::string& id) { Say("loaded " + id); });
        bag += e.onRewardedVideoReceivedRewardEvent.Subscribe(
            [this](const std::string& id) { Say("reward " + id); });
        bag += e.onRewardedVideoDismissedEvent.Subscribe(
            [this](const std::string& id) { Say("dismissed " + id); });
        bag += e.onInterstitialReceivedEvent.Subscribe([this] { Say("interstitial loaded"); });
        bag += e.onBannerReceiveFailedEvent.Subscribe([this] { Say("banner failed"); });
    }
    // The frame number goes behind the text, as in "banner failed @7", so two entries with the
    // same ending were reported in the same frame.
    void Say(const std::string& what) {
        heard.push_back(what + " @" + std::to_string(engine::Time::frameCount()));
    }
    // Parameter name and unit id carry the same number, so slot 2 is ads_admob_fs_video_02 and its
    // unit ends in 02. The zero is a fixed character, so this pattern keeps two digits only up to
    // slot 9.
    std::map<std::string, std::string> GameSlots() const {
        std::map<std::string, std::string> slots;
        for (int slot = 1; slot <= 5; ++slot)
            slots["ads_admob_fs_video_0" + std::to_string(slot)] =
                "kordavin-standin-rewarded-0" + std::to_string(slot);
        return slots;
    }

    std::shared_ptr<AdMobManager> module = std::make_shared<AdMobManager>();
    Ticker* ticker = nullptr;
    engine::SubscriptionBag bag;
    std::vector<std::string> heard;
};

// Loads slot 2 alone, watches it and loads it again. Slot 1 is checked in between to show that a
// load reaches only the slot that was asked for.
TEST_F(Module, AWatchedVideoReportsTheRewardThenTheDismissalInOneDrainAndIsNotLoadedAfter) {
    Start("entry", GameSlots());
    module->FetchRewardedVideo(2);
    Step(2);
    ASSERT_TRUE(module->IsRewardedVideoLoaded(2));
    EXPECT_FALSE(module->IsRewardedVideoLoaded(1));
    // Drops the "loaded" entry, so that the count of two below covers the show alone.
    heard.clear();
    module->ShowRewardedVideo(2);
    Step(3);
    ASSERT_EQ(heard.size(), 2u);
    // The frame number is cut off before comparing, because the test does not fix in which frame
    // the answers arrive.
    EXPECT_EQ(heard[0].substr(0, heard[0].find(" @")), "reward kordavin-standin-rewarded-02");
    EXPECT_EQ(heard[1].substr(0, heard[1].find(" @")), "dismissed kordavin-standin-rewarded-02");
    // Here only the endings are compared: equal frame numbers mean that no frame passed between
    // the reward and the dismissal.
    EXPECT_EQ(heard[0].substr(heard[0].find(" @")), heard[1].substr(heard[1].find(" @"))) << "one drain";
    EXPECT_FALSE(module->IsRewardedVideoLoaded(2)) << "a fresh wrapper holds no ad";
    // After a show the position in the list no longer tells the slot: the unit of slot 2 now
    // stands last of five. Code that needs a certain wrapper has to find it by its unit id.
    EXPECT_EQ(module->rewardedVideo().back()->id(), "kordavin-standin-rewarded-02") << "replaced at the end";
    EXPECT_EQ(module->rewardedVideo().size(), 5u);
    // The second fetch goes by slot number again, which shows that slot 2 finds the replacement at
    // its new place in the list.
    module->FetchRewardedVideo(2);
    Step(2);
    EXPECT_TRUE(module->IsRewardedVideoLoaded(2));
}

// An empty entry id leaves the entry wrapper uninitialized. While it is the main one, a fetch ends
// without any call to the network, so nothing is loaded and nothing fails loudly.
TEST_F(Module, WithoutAnEntryIdAnInterstitialComesOnlyOnceTheInGameUnitIsMain) {
    Start("", GameSlots());
    EXPECT_FALSE(module->entryInterstitial().IsInitialized());
    module->FetchInterstitial();
    Step(2);
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::InterstitialLoad), 0);
    EXPECT_FALSE(module->IsInterstitialLoaded());
    // The switch only changes which wrapper is main and a fetch must follow it. The same
    // FetchInterstitial that sent nothing before now sends one load for "ingame".
    module->SwitchMainInterstitialToIngame();
    module->FetchInterstitial();
    Step(2);
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::InterstitialLoad, "ingame"), 1);
    EXPECT_TRUE(module->IsInterstitialLoaded());
    // The [Main] mark has moved to the in-game line, and there is one Rewarded line for each of
    // the five slots. The text is compared as a whole, so its spacing and line breaks count too.
    EXPECT_EQ(module->GetDebugString(),
              "Cached:\n - Entry: False\n - [Main] Ingame: True\n - Rewarded: False\n - Rewarded: False\n"
              " - Rewarded: False\n - Rewarded: False\n - Rewarded: False\n");
}

TEST_F(Module, AClosedInterstitialIsUsedUntilItsNextLoad) {
    Start("entry", GameSlots());
    int dismissed = 0;
    bag += AdMobAdsListener::events().onInterstitialDismissedEvent.Subscribe([&] { ++dismissed; });
    module->FetchInterstitial();
    Step(2);
    // The show needs a loaded ad, so the test stops here if the load did not arrive.
    ASSERT_TRUE(module->IsInterstitialLoaded());
    module->ShowInterstitial();
    Step(3);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(module->entryInterstitial().wasUsed);
    // Nothing in this test fetches again after the close, so the used wrapper must not count as
    // loaded. The re-request belongs to the core and is tested in ModuleRoad.
    EXPECT_FALSE(module->IsInterstitialLoaded());
}

// Mounts a parameter file with the same slots the test passes to Start. SetUp runs before the test
// body, so the file is in place when Init runs, and the directory is a member so that it lasts as
// long as the test.
class ModuleParameters : public Module {
protected:
    void SetUp() override {
        Module::SetUp();
        ads_test::MountParameters(
            resources,
            ads_test::ParameterFile("\"ads_admob_fs_video_01\": \"same\", \"ads_admob_fs_video_02\": "
                                    "\"same\", \"ads_admob_fs_video_03\": \"\""));
    }
    testing_support::TempDir resources;
};

TEST_F(ModuleParameters, TwoSlotsOfOneUnitShareItsFirstWrapperAndAnEmptyUnitNeverLoads) {
    Start("entry", {{"ads_admob_fs_video_01", "same"},
                    {"ads_admob_fs_video_02", "same"},
                    {"ads_admob_fs_video_03", ""}});
    // This is a copy of the list, so the indices keep meaning slots 1, 2 and 3 even if the module
    // changes its own list later.
    const auto wrappers = module->rewardedVideo();
    ASSERT_EQ(wrappers.size(), 3u);
    EXPECT_FALSE(wrappers[2]->IsInitialized());
    // Slot 2 is asked for before slot 1 on purpose: the load still has to land in the first
    // wrapper, since both slots name the unit "same".
    module->FetchRewardedVideo(2);
    module->FetchRewardedVideo(1);
    module->FetchRewardedVideo(3);
    module->FetchRewardedVideo(9);
    Step(2);
    // Four fetches make one load. Slots 1 and 2 share it, slot 3 has an empty unit, and slot 9 has
    // no parameter at all and is passed over without an error.
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad), 1);
    EXPECT_TRUE(wrappers[0]->IsLoaded());
    EXPECT_FALSE(wrappers[1]->IsLoaded());
    EXPECT_TRUE(module->IsRewardedVideoLoaded(1));
    EXPECT_TRUE(module->IsRewardedVideoLoaded(2));
    EXPECT_FALSE(module->IsRewardedVideoLoaded(3));
    EXPECT_FALSE(module->IsRewardedVideoLoaded(9));
}

// Counts the failures heard over three loads without fill. If each load connected the listener
// again, the second failure would be heard twice and the first count would be 3 instead of 2.
TEST_F(Module, ARetriedBannerReachesTheListenerOncePerFailure) {
    Start("entry", GameSlots());
    AdNetwork::Current().SetLoad("banner", LoadScript{LoadOutcome::NoFill, 1});
    module->LoadBanner();
    Step(2);
    module->LoadBanner();
    Step(2);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::BannerLoad, "banner"), 2);
    // The banner counts as visible although both loads brought no ad, so this answer says nothing
    // about a fill.
    EXPECT_TRUE(module->IsBannerVisible());
    const auto& view = module->banner().view();
    // Stops before an empty view is dereferenced. The view is held by reference and is read only
    // before DestroyBanner.
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size().width, 320);
    EXPECT_EQ(view->size().height, 50);
    EXPECT_EQ(view->position(), 1) << "the bottom";
    module->DestroyBanner();
    module->LoadBanner();
    Step(2);
    EXPECT_EQ(heard.size(), 3u) << "connected again once after being taken off";
}

// The whole road: the show, the network's answers on its thread, the module's drain, the hub,
// and the core's re-request two seconds of game time after the close.
class ModuleRoad : public ads_test::AdRig {};

TEST_F(ModuleRoad, AClosedInterstitialIsAskedForAgainTwoSecondsAfterTheClose) {
    MyAdManager& ads = Settle();
    ASSERT_TRUE(StepUntil([&] { return ads.IsInterstitialReady(); }, 60 * 30));
    std::int64_t dismissedAt = -1;
    std::int64_t loadAt = -1;
    auto a = MyAdManager::Events().InterstitialDismissedEvent.Subscribe(
        [&] { dismissedAt = engine::Time::frameCount(); });
    // Loads made before the close are ignored because dismissedAt is still -1, and the test on
    // loadAt keeps the first load after it, so a later retry cannot move the measured time.
    auto b = AdNetwork::Current().onCall().Subscribe([&](const AdNetwork::Call& call) {
        if (call.kind == AdNetwork::Kind::InterstitialLoad && dismissedAt >= 0 && loadAt < 0)
            loadAt = engine::Time::frameCount();
    });
    AdNetwork::Current().SetShow(sdk::ads::ShowScript::WatchToEnd(30));
    for (int race = 0; race < 3; ++race) ads.StartGameplay();
    ASSERT_TRUE(ads.ShowInGameInterstitial("trigger_interstitial"));
    ASSERT_TRUE(StepUntil([&] { return loadAt >= 0; }, 60 * 10));
    // At 60 frames a second, 120 frames are exactly 2.0 seconds. A gap of 122 frames gives 2.03
    // and passes, while 124 gives 2.07 and fails.
    EXPECT_NEAR(static_cast<double>(loadAt - dismissedAt) / 60.0, 2.0, 0.05);
    // The result is not needed, because the next line checks the same condition and reports it
    // with its message.
    StepUntil([&] { return ads.IsInterstitialReady(); }, 60 * 5);
    EXPECT_TRUE(ads.IsInterstitialReady()) << "loaded again";
}

// Follows slot 1 through the core and its own events: the reward and the dismissal in that order,
// then a load the test never asks for.
TEST_F(ModuleRoad, AWatchedVideoPaysThroughTheCoreAndIsAskedForAgain) {
    MyAdManager& ads = Settle();
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 30));
    std::vector<std::string> said;
    auto a = MyAdManager::Events().RewardedVideoReceivedRewardEvent.Subscribe(
        [&](const std::string& id) { said.push_back("reward " + id); });
    auto b = MyAdManager::Events().RewardedVideoDismissedEvent.Subscribe(
        [&](const std::string& id) { said.push_back("dismissed " + id); });
    // The slot has been loaded at least once by now, so the number of loads is noted before the
    // show and compared as a difference.
    const int loads =
        AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad, "kordavin-standin-rewarded-01");
    ads.ShowRewardedVideo(1);
    Steps(3);
    EXPECT_EQ(said, (std::vector<std::string>{"reward kordavin-standin-rewarded-01",
                                              "dismissed kordavin-standin-rewarded-01"}));
    // Three frames are enough for both events but must not yet bring a new ad. The wait that
    // follows allows up to 600 frames for it.
    EXPECT_FALSE(ads.IsRewardedVideoReady(1));
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 10));
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad, "kordavin-standin-rewarded-01"),
              loads + 1);
}

}  // namespace
