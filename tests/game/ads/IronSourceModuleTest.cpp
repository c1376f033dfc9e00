// The second network's module over its stand-in: the consent metadata at the start and per
// request, the start's order and key, the placements of the slots, and the road of each
// event from the network to the core, with its faults (no unit id, a close without the
// reward, a show failure's text, an event off the main thread, impressions to analytics).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdSetupError.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/ads/mediation/IronSourceAdsListener.h"
#include "game/ads/mediation/IronSourceManager.h"
#include "game/ads/mediation/ModuleManager.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/Mediation.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/backend/Analytics.h"
#include "tests/game/ads/AdRig.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AgeTagManager;
using QEL::Ads::Internal::IronSourceAdsListener;
using QEL::Ads::Internal::IronSourceManager;
using QEL::ProjectPluginParameters::ParameterManager;
using sdk::ads::AdNetwork;
using sdk::ads::MediationNetwork;
using Metadata = std::vector<std::pair<std::string, std::string>>;

// The age gate as the configuration sets it; -1 leaves a tag without a limit.
void Gate(bool on, int age, int childLimit, int underAgeLimit) {
    // Starting from Default() leaves the fields not named here at their defaults. Config and age
    // are both static state of AgeTagManager, so a test calls this before Init, whose metadata
    // depends on them.
    QEL::Ads::AgeTagConfig gate = QEL::Ads::AgeTagConfig::Default();
    gate.SystemEnabled = on;
    gate.TagForChildDirectedTreatment = childLimit;
    gate.tag_for_under_age_of_consent = underAgeLimit;
    AgeTagManager::currentConfig = gate;
    AgeTagManager::SetAge(age);
}

// One row of the consent table: the gate's inputs, then the pairs expected in the order the
// network receives them. Order and letter case both count, since the pairs are compared as plain
// vectors of strings.
struct MetadataCase {
    const char* name;
    bool gateOn;
    int age;
    int childLimit;
    int underAgeLimit;
    // What Init alone sends; the values are lower case, "true" or "false".
    Metadata atInit;
    // What a single request adds. The same tags come with capitalised values, "True" or "False",
    // and do_not_sell isn't among them.
    Metadata perRequest;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. Without it a failing row would be reported as raw bytes.
void PrintTo(const MetadataCase& c, std::ostream* os) { *os << c.name; }
// WithParamInterface is used instead of TestWithParam because EngineTest already brings in the
// test base class, and a second one would be ambiguous.
class ConsentMetadataTable : public testing_support::EngineTest,
                             public ::testing::WithParamInterface<MetadataCase> {};

TEST_P(ConsentMetadataTable, IsSetOnceAtTheStartAndAgainBeforeEachRequest) {
    const MetadataCase& c = GetParam();
    Gate(c.gateOn, c.age, c.childLimit, c.underAgeLimit);
    // Init throws a set-up error when there's no application key, so the override comes first. The
    // gate alone then decides what the rows see.
    ParameterManager::SetOverride(IronSourceManager::kAppKeyParameter, "test-key");
    IronSourceManager module;
    module.Init("app", "entry", "ingame", {}, "banner");
    // Checked before the first request, so that pairs sent by Init can't be confused with those a
    // request adds.
    EXPECT_EQ(MediationNetwork::Current().metadata(), c.atInit);
    module.FetchInterstitial();
    module.FetchRewardedVideo(1);
    module.LoadBanner();
    // The network keeps every pair it is told, repeats included, so the expectation grows by
    // appending. For the child of 10 that is 3 pairs from Init plus 3 requests of 2 pairs, 9 in
    // all.
    Metadata expected = c.atInit;
    for (int request = 0; request < 3; ++request)
        expected.insert(expected.end(), c.perRequest.begin(), c.perRequest.end());
    EXPECT_EQ(MediationNetwork::Current().metadata(), expected);
}

// Each limit governs its own tag: a limit of -1 drops that tag at the start and in the requests.
// do_not_sell goes with the under-age limit, not the child limit: it stays in the row without a
// child limit and is gone in the row without an under-age one. With the gate off nothing is sent
// at all, not even a "false".
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentMetadataTable,
    ::testing::Values(
        MetadataCase{"gate off", false, 10, 13, 13, {}, {}},
        MetadataCase{"a child of 10 under limits of 13",
                     true,
                     10,
                     13,
                     13,
                     {{"do_not_sell", "true"}, {"AdMob_TFCD", "true"}, {"AdMob_TFUA", "true"}},
                     {{"AdMob_TFCD", "True"}, {"AdMob_TFUA", "True"}}},
        MetadataCase{"an adult of 30 over limits of 13",
                     true,
                     30,
                     13,
                     13,
                     {{"do_not_sell", "false"}, {"AdMob_TFCD", "false"}, {"AdMob_TFUA", "false"}},
                     {{"AdMob_TFCD", "False"}, {"AdMob_TFUA", "False"}}},
        MetadataCase{"no child limit",
                     true,
                     10,
                     -1,
                     13,
                     {{"do_not_sell", "true"}, {"AdMob_TFUA", "true"}},
                     {{"AdMob_TFUA", "True"}}},
        MetadataCase{
            "no under-age limit", true, 10, 13, -1, {{"AdMob_TFCD", "true"}}, {{"AdMob_TFCD", "True"}}}),
    testing_support::CaseName{});

// Drives the module directly, without the core or the hub, so what the network records comes from
// the calls the test makes itself.
class SecondModule : public testing_support::EngineTest {
protected:
    MediationNetwork& network() { return MediationNetwork::Current(); }
    // A plain member, so it exists before SetUp runs and is destroyed after TearDown.
    IronSourceManager module;
};

TEST_F(SecondModule, StartsWithTheMetadataTheListenerTheIntegrationCheckAndTheKey) {
    Gate(true, 10, 13, 13);
    ParameterManager::SetOverride(IronSourceManager::kAppKeyParameter, "test-key");
    module.Init("app", "entry", "ingame", {{"ads_admob_fs_video_01", "unit"}}, "banner");
    // The whole list is compared, so an extra step or a changed order fails too. The consent
    // metadata has to be in place before the network's init, and the integration check sits
    // between the two.
    EXPECT_EQ(network().steps(), (std::vector<std::string>{
                                     "metadata do_not_sell=true", "metadata AdMob_TFCD=true",
                                     "metadata AdMob_TFUA=true", "validate integration", "init test-key"}));
    EXPECT_TRUE(network().events().interstitialReady.HasSubscribers()) << "listening before the start";
    EXPECT_EQ(network().events().impression.SubscriberCount(), 1u);
    // A second Init must not subscribe again: with two subscriptions one impression would be sent
    // to analytics twice. The count therefore has to stay at 1.
    module.Init("app", "entry", "ingame", {}, "banner");
    EXPECT_EQ(network().events().impression.SubscriberCount(), 1u) << "the listener subscribes once a run";
    module.SetPaused(true);
    EXPECT_TRUE(network().paused());
    module.SetPaused(false);
    EXPECT_FALSE(network().paused());
}

// The shipped desktop parameters start the network and name a placement for every slot.
TEST_F(SecondModule, TheShippedParametersHoldTheApplicationKeyAndFivePlacements) {
    // No parameters are mounted and none overridden here, so these are the values the build itself
    // carries.
    const ParameterManager& parameters = ParameterManager::Instance();
    ASSERT_TRUE(parameters.Has(IronSourceManager::kAppKeyParameter));
    EXPECT_FALSE(parameters.Get(IronSourceManager::kAppKeyParameter).empty());
    std::set<std::string> placements;
    // Slots count from 1.
    for (int slot = 1; slot <= 5; ++slot) {
        // The answer is an optional, empty when the slot has no parameter; the ASSERT below stops
        // the test before an empty one is dereferenced.
        const auto placement = IronSourceManager::GetAdPlacementFromAdSlot(slot);
        ASSERT_TRUE(placement) << slot;
        EXPECT_FALSE(placement->empty()) << slot;
        placements.insert(*placement);
    }
    // The set swallows duplicates, so two slots sharing a placement would leave 4 here.
    EXPECT_EQ(placements.size(), 5u) << "each slot its own placement";
}

// Replaces the shipped parameters with a small set written by the test, so that a missing or
// doubly spelled name can be tried.
class SecondModuleWithParameters : public SecondModule {
protected:
    // Takes the bare name and value pairs, quoted and separated by commas; ParameterFile makes the
    // file's text of them. Call it before Init or a placement lookup, which read the parameters.
    void Mount(const std::string& entries) {
        ads_test::MountParameters(resources, ads_test::ParameterFile(entries));
    }
    testing_support::TempDir resources;
};

TEST_F(SecondModuleWithParameters, WithoutTheApplicationKeyTheNetworkIsToldNothing) {
    // A placement is given and the key is left out, so the missing key is the sole cause of the
    // error below.
    Mount("\"ads_ironsource_fs_video_01\": \"p1\"");
    EXPECT_THROW(module.Init("app", "entry", "ingame", {}, "banner"), QEL::Ads::Internal::AdSetupError);
    // The key is looked up before anything else is done: not even the metadata or the integration
    // check has reached the network when Init throws.
    EXPECT_TRUE(network().steps().empty());
    EXPECT_FALSE(network().started());
}

TEST_F(SecondModuleWithParameters, ASlotsPlacementIsItsTwoDigitParameterFirstAndASlotWithoutOneIsLoggedOnce) {
    // Slot 1 has both spellings, slot 2 has the one-digit name alone, and slot 3 has neither. The
    // lookups below thus give "two-digit", "plain" and no value.
    Mount(
        "\"ironsource_publisher_id\": \"key\", \"ads_ironsource_fs_video_01\": \"two-digit\", "
        "\"ads_ironsource_fs_video_1\": \"one-digit\", \"ads_ironsource_fs_video_2\": \"plain\"");
    EXPECT_EQ(IronSourceManager::GetAdPlacementFromAdSlot(1), "two-digit");
    EXPECT_EQ(IronSourceManager::GetAdPlacementFromAdSlot(2), "plain");
    EXPECT_EQ(IronSourceManager::GetAdPlacementFromAdSlot(3), std::nullopt);

    // The unit ids are all empty on purpose: this module takes its placements from the parameters,
    // so it works without them.
    module.Init("app", "", "", {}, "");
    // Availability is told by the network some frames after the start, so it isn't there directly
    // after Init.
    Step(2);
    ASSERT_TRUE(network().rewardedAvailable());
    // Capturing starts after the lookup of slot 3 above. The single warning counted below
    // therefore comes from the module's own calls, and the static lookup hasn't used it up.
    engine::LogCapture log;
    EXPECT_TRUE(module.IsRewardedVideoLoaded(1));
    EXPECT_FALSE(module.IsRewardedVideoLoaded(3));
    EXPECT_FALSE(module.IsRewardedVideoLoaded(3));
    // Showing a slot without a placement ends in the module; no show call gets through to the
    // network.
    module.ShowRewardedVideo(3);
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedShow), 0) << "nothing shown";
    // Three calls for slot 3, two questions and one show, give one warning between them. The game
    // may ask about readiness every frame, so repeating it would flood the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("rewarded slot 3 has no placement parameter"));

    // Availability is one answer for the whole network, while the cap belongs to a placement. A
    // slot needs both, so slot 1 drops out and slot 2, with its own placement, stays loaded.
    network().SetCapped("two-digit", true);
    EXPECT_FALSE(module.IsRewardedVideoLoaded(1)) << "a capped placement";
    EXPECT_TRUE(module.IsRewardedVideoLoaded(2));
}

// The whole road: the configuration names this network, the core makes the module by its
// class name, the hub binds by name, and each answer of the network reaches the core.
class SecondNetworkRoad : public ads_test::AdRig {
protected:
    // Serves a configuration that names this network, starts the core and steps until it has left
    // its four waiting stages. It doesn't promise success: the core may end in ModuleReady or in
    // SetUpFailed, and the caller has to check. The text must be served before Init, which sets
    // off the download.
    MyAdManager& Settle() {
        host.ServeText(
            sdk::adhost::AdHost::kAdConfigPath,
            R"({"id": "rig", "mediationSwitch": "ironsource", "countryGroups": [{"countries": ["all"],
                           "subconfigs": [], "defaultConfig": )" +
                subConfig + "}]}");
        MyAdManager* ads = MyAdManager::Instance();
        ads->Init();
        StepUntil([&] {
            return ads->stage() != QEL::Ads::AdManagerCore::Stage::WaitingForConfig &&
                   ads->stage() != QEL::Ads::AdManagerCore::Stage::WaitingForAgeConfig &&
                   ads->stage() != QEL::Ads::AdManagerCore::Stage::WaitingForAge &&
                   ads->stage() != QEL::Ads::AdManagerCore::Stage::WaitingForConsent;
        });
        return *ads;
    }
    // What the core tells its listeners, in order.
    void Listen() {
        // Records the outcomes of shows and leaves out loads, so the background reloading doesn't
        // disturb the expected lists. The quotes around the id make an empty one visible, as in
        // "reward ''".
        auto& e = MyAdManager::Events();
        bag += e.RewardedVideoReceivedRewardEvent.Subscribe(
            [this](const std::string& id) { said.push_back("reward '" + id + "'"); });
        bag += e.RewardedVideoReceiveRewardFailedEvent.Subscribe(
            [this](const std::string& id) { said.push_back("no reward '" + id + "'"); });
        bag += e.RewardedVideoDismissedEvent.Subscribe(
            [this](const std::string& id) { said.push_back("dismissed '" + id + "'"); });
        bag += e.RewardedVideoFailedToPlayEvent.Subscribe(
            [this](const std::string& id) { said.push_back("failed to play '" + id + "'"); });
        bag += e.InterstitialDismissedEvent.Subscribe([this] { said.push_back("interstitial dismissed"); });
    }
    // Counts over everything analytics has recorded so far, so the result is a running total, to
    // be compared with a count taken earlier or with a test's fresh start.
    static int Impressions() {
        int n = 0;
        for (const auto& event : sdk::backend::Analytics::events())
            if (event.name == IronSourceAdsListener::kImpressionEvent) ++n;
        return n;
    }
    MediationNetwork& network() { return MediationNetwork::Current(); }
    // Has to match the placement that the parameters in use give slot 1. The scripts and caps are
    // set by placement, while the core shows by slot; if the two differ, the script doesn't apply
    // to the show.
    std::string placement = "kordavin-standin-placement-01";
    engine::SubscriptionBag bag;
    std::vector<std::string> said;
};

TEST_F(SecondNetworkRoad, TheConfigurationChoosesTheModuleAndTheHubBindsElevenEvents) {
    MyAdManager& ads = Settle();
    ASSERT_EQ(ads.stage(), QEL::Ads::AdManagerCore::Stage::ModuleReady) << ads.GetDebugString();
    EXPECT_EQ(QEL::Ads::Internal::ModuleManager::moduleClassName(), IronSourceManager::ClassName);
    EXPECT_EQ(QEL::Ads::Internal::AdsListener::BindingCount(), 11);
    EXPECT_TRUE(network().started());
    // The second argument bounds the wait, so a load that doesn't arrive fails the assertion
    // instead of stepping forever.
    ASSERT_TRUE(StepUntil([&] { return ads.IsInterstitialReady(); }, 60 * 30));
    // Sent through the engine and not to the module, so the forwarding from the application down
    // to the network is covered as well.
    engine().SendApplicationPause(true);
    EXPECT_TRUE(network().paused()) << "the pause reaches the network";
    engine().SendApplicationPause(false);
    EXPECT_FALSE(network().paused());
}

TEST_F(SecondNetworkRoad, AWatchedVideoPaysWithAnEmptyIdThenIsDismissedAndGivesOneImpressionEvent) {
    MyAdManager& ads = Settle();
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 30));
    // Subscribed once the slot is ready, just before the show, so the list holds this show's
    // events alone.
    Listen();
    // The impression has data and a network name but no revenue. The missing revenue must still
    // give an event, with a value of 0.0.
    network().SetImpressions({true, std::nullopt, "standin-network"});
    const int before = Impressions();
    ads.ShowRewardedVideo(1);
    Steps(3);
    // This network's events carry no unit id, so the core passes on an empty string for both. The
    // reward comes before the dismissal, in the order the network told them.
    EXPECT_EQ(said, (std::vector<std::string>{"reward ''", "dismissed ''"}));
    ASSERT_EQ(Impressions(), before + 1);
    // Held in a local copy, so the reference taken from back() stays valid while the test reads
    // it. The impression has to be the last event recorded for this to find it.
    const auto events = sdk::backend::Analytics::events();
    const auto& impression = events.back();
    // Checked with ASSERT because the loop below indexes six parameters.
    ASSERT_EQ(impression.parameters.size(), 6u);
    // The order of the parameters counts. ad_unit_name is put together from the source and the
    // format: "standin-network" and "rewarded_video" give "standin-network rewarded_video".
    const std::vector<engine::AnalyticsParameter> expected = {
        {"ad_platform", "ironSource"},
        {"ad_source", "standin-network"},
        {"ad_unit_name", "standin-network rewarded_video"},
        {"ad_format", "rewarded_video"},
        {"currency", "USD"},
        {"value", 0.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(impression.parameters[i].name, expected[i].name);
        EXPECT_EQ(impression.parameters[i].value, expected[i].value) << expected[i].name;
    }
    // The test asks for no load itself; after a finished video the slot has to become ready again
    // unprompted.
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 10)) << "the network loads again";
}

struct OutcomeCase {
    const char* name;
    sdk::ads::ShowScript show;
    // Also chooses the way of the show: a capped row goes to the network directly, the others
    // through the core.
    bool capped;
    std::vector<std::string> said;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
class SecondNetworkOutcomes : public SecondNetworkRoad, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SecondNetworkOutcomes, ReachTheCoreAsTheNetworkTellsThem) {
    const OutcomeCase& c = GetParam();
    MyAdManager& ads = Settle();
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 30));
    Listen();
    AdNetwork::Current().SetShow(placement, c.show);
    // Used by the refused row, where code and message are joined by a space into "1022 Show Fail -
    // scripted". The capped row reports the network's own 524 text instead, although this one is
    // set there too.
    network().SetShowFailure({1022, "Show Fail - scripted"});
    network().SetCapped(placement, c.capped);
    // The core asks the module whether the slot may show; the network is asked directly so
    // that a capped placement's failure is seen too.
    if (c.capped)
        sdk::ads::Mediation::ShowRewardedVideo(placement);
    else
        ads.ShowRewardedVideo(1);
    Steps(4);
    EXPECT_EQ(said, c.said);
}

// A reward that comes after the close is still paid, in the order it arrived. A close without a
// reward gives the dismissal alone, with no "no reward" event, and a show that fails gives neither
// a reward nor a dismissal.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondNetworkOutcomes,
    ::testing::Values(
        OutcomeCase{"watched, the close first", {false, 1, 1, true}, false, {"dismissed ''", "reward ''"}},
        OutcomeCase{"closed without the reward", sdk::ads::ShowScript::CloseEarly(), false, {"dismissed ''"}},
        OutcomeCase{"refused",
                    sdk::ads::ShowScript::Refused(),
                    false,
                    {"failed to play '1022 Show Fail - scripted'"}},
        OutcomeCase{"a capped placement",
                    sdk::ads::ShowScript::WatchToEnd(),
                    true,
                    {"failed to play '524 Show Fail - placement kordavin-standin-placement-01 is capped'"}}),
    testing_support::CaseName{});

TEST_F(SecondNetworkRoad, AClosedInterstitialIsDismissedAndAskedForAgain) {
    MyAdManager& ads = Settle();
    ASSERT_TRUE(StepUntil([&] { return ads.IsInterstitialReady(); }, 60 * 30));
    Listen();
    // Taken before the show, so that the comparison at the end counts just the loads that follow
    // it.
    const int loads = AdNetwork::Current().Count(AdNetwork::Kind::InterstitialLoad);
    for (int race = 0; race < 3; ++race) ads.StartGameplay();
    ASSERT_TRUE(ads.ShowInGameInterstitial("trigger_interstitial"));
    Steps(3);
    EXPECT_EQ(said, (std::vector<std::string>{"interstitial dismissed"}));
    EXPECT_EQ(Impressions(), 1);
    ASSERT_TRUE(StepUntil([&] { return ads.IsInterstitialReady(); }, 60 * 10));
    // Exactly one new load: a close that set off two requests would be caught here as well as one
    // that set off none.
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::InterstitialLoad), loads + 1);
}

TEST_F(SecondNetworkRoad, AnEventOffTheMainThreadIsLoggedAndNotForwardedAndAnEmptyImpressionIsNotSent) {
    MyAdManager& ads = Settle();
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 30));
    Listen();
    // Revenue and network name are filled in and just the data flag is down, so the flag alone
    // must keep the event from analytics. The reward and dismissal aren't affected by it.
    network().SetImpressions({false, 0.5, "standin-network"});
    ads.ShowRewardedVideo(1);
    Steps(3);
    EXPECT_EQ(said, (std::vector<std::string>{"reward ''", "dismissed ''"}));
    EXPECT_EQ(Impressions(), 0) << "an impression without data";

    said.clear();
    // Waiting for the reload comes before the switch below, because readiness too is learned from
    // the network's events.
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedVideoReady(1); }, 60 * 10));
    // Goes back to the default impression, which does give an analytics event in the interstitial
    // test. The zero below is then due to the thread and not to missing data.
    network().SetImpressions({});
    network().SetEventsOffMainThread(true);
    engine::LogCapture log;
    ads.ShowRewardedVideo(1);
    Steps(3);
    // The events are dropped, not queued for the main thread: nothing reaches the core even after
    // the steps, and the error in the log is the one trace of them.
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(Impressions(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "rewarded closed arrived off the main thread"));
}

TEST_F(SecondNetworkRoad, WithoutTheApplicationKeyTheModuleStepEndsInASetUpErrorAndNoAdsRun) {
    testing_support::TempDir resources;
    // Mounted before Settle, since the module reads its key while the core settles. The log
    // capture starts before it for the same reason.
    ads_test::MountParameters(resources, ads_test::ParameterFile("\"ads_ironsource_fs_video_01\": \"p1\""));
    engine::LogCapture log;
    MyAdManager& ads = Settle();
    // SetUpFailed isn't one of the stages Settle waits through, so the stepping ends here as well.
    EXPECT_EQ(ads.stage(), QEL::Ads::AdManagerCore::Stage::SetUpFailed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "set-up error, no ads this run"));
    EXPECT_TRUE(log.Contains("ironsource_publisher_id"));
    // Further frames give a retry or a late load the time to show up; the network's empty call
    // list then proves that none came.
    Steps(60);
    EXPECT_FALSE(ads.IsRewardedVideoReady(1));
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(network().started());
    EXPECT_EQ(AdNetwork::Current().calls().size(), 0u);
}

}  // namespace
