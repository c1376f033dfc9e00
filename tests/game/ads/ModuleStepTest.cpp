// The core's module step: the source the configuration names, the modules this build
// registers and the kind of host decide the module, the stored source and the hub's binding;
// the hub's events then reach the manager's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/MockAdSetter.h"
#include "game/ads/mediation/ModuleManager.h"
#include "game/core/base/ParameterManager.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdHelper;
using QEL::Ads::Internal::AdsListener;
using QEL::Ads::Internal::ModuleManager;
using QEL::ProjectPluginParameters::ParameterManager;
using sdk::adhost::AdHost;
using Stage = QEL::Ads::AdManagerCore::Stage;

// The names serve as registration keys, as the factory log in made and as the tail of the expected
// outcome text, so the same constant is used in all three places.
constexpr const char* kAdMob = "QEL.Ads.Internal.AdMobManager";
constexpr const char* kIronSource = "QEL.Ads.Internal.IronSourceManager";
constexpr const char* kMock = "QEL.Ads.MockAdSetter";

// One row of the module-step table. The first four fields after name are the input; module,
// storedAfter and bindings are what the settled manager must show.
struct StepCase {
    const char* name;
    const char* mediationSwitch;
    // Names that get a fake factory. AdMob and IronSource are registered with an empty factory
    // when they are absent here, whereas an absent mock is left as the build registered it.
    std::vector<const char*> registered;
    bool developmentHost;
    const char* module;  // "" for none
    AdHelper::MediationSource storedAfter;
    // Expected AdsListener::BindingCount(): 12 in the rows that end on adMob with a module, 11 in
    // those that end on ironsource, and 0 where no module is chosen, even though the stored source
    // is then still adMob.
    int bindings;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Sets up the configuration, the module registrations and two fake network listeners from the row,
// then lets the real manager run its own start. Tests call Settled() first and compare afterwards.
class ModuleStep : public testing_support::EngineTest, public ::testing::WithParamInterface<StepCase> {
protected:
    // The editor flag stands for a development host. In the table it makes the mock the module
    // whatever the switch says, while the switch still decides the stored source and the bindings.
    void Configure(engine::EngineConfig& config) override { config.isEditor = GetParam().developmentHost; }
    void SetUp() override {
        EngineTest::SetUp();
        // Both configuration addresses must point at the local host before Settled() calls Init(),
        // because the start then works from these overrides.
        ParameterManager::SetOverride("url_ad_tag_config", host.Url(AdHost::kAgeConfigPath));
        ParameterManager::SetOverride("ad_config", host.Url(AdHost::kAdConfigPath));
        // The row's switch is spliced into otherwise fixed JSON, so for "admob" the host serves
        // {"id": "t", "mediationSwitch": "admob", ...}. The single country group lists "all", so
        // the row does not depend on a country.
        host.ServeText(AdHost::kAdConfigPath, std::string(R"({"id": "t", "mediationSwitch": ")") +
                                                  GetParam().mediationSwitch +
                                                  R"(", "countryGroups": [{"countries": ["all"]}]})");
        // The networks the case leaves out are missing from this build (the mock always comes
        // with it: a development host's case that lists no fake mock gets the build's own).
        for (const char* name : {kAdMob, kIronSource}) {
            const auto& registered = GetParam().registered;
            // The elements are const char*, so one side is turned into a std::string to compare
            // the text; a plain == between two of them would compare addresses.
            if (std::find_if(registered.begin(), registered.end(),
                             [&](const char* r) { return std::string(r) == name; }) == registered.end())
                ModuleManager::RegisterModule(name, {});
        }
        // The fake listeners are registered under the networks' listener names, so the bindings
        // counted in the test, and the events raised in ModuleRelay, go through objects the
        // fixture holds.
        adMobListener.Register("QEL.Ads.Internal.AdMobAdsListener");
        ironSourceListener.Register("QEL.Ads.Internal.IronSourceAdsListener", false);
        // Each factory copies its name into a std::string of its own, since it runs later, when
        // the loop variable is gone. It also captures this, so it may run only while the fixture
        // lives.
        for (const char* name : GetParam().registered)
            ModuleManager::RegisterModule(name, [this, name = std::string(name)] {
                // made keeps each factory call in order, while module keeps just the latest fake.
                // A module made twice would therefore show up as a second entry in made.
                made.push_back(name);
                module = std::make_shared<ads_test::FakeModule>();
                return module;
            });
    }
    // Starts the manager and steps frames until the module step has ended one way or the other.
    // The wait is checked with EXPECT because ASSERT needs a void function, so after a timeout the
    // caller still gets the manager and its own stage check fails as well.
    MyAdManager& Settled() {
        MyAdManager* ads = MyAdManager::Instance();
        ads->Init();
        EXPECT_TRUE(ads_test::StepUntil(engine(), &host, [&] {
            return ads->stage() == Stage::NoModule || ads->stage() == Stage::ModuleReady;
        }));
        return *ads;
    }

    AdHost host;
    ads_test::FakeListener adMobListener;
    ads_test::FakeListener ironSourceListener;
    std::vector<std::string> made;
    std::shared_ptr<ads_test::FakeModule> module;
};

// Checks what holds in every row first, then takes one of three ends: no module, the build's own
// mock, or a fake from the row.
TEST_P(ModuleStep, ChoosesTheModuleAndBindsTheHubByTheStoredSource) {
    MyAdManager& ads = Settled();
    const std::string expected = GetParam().module;
    // Checked before the branches because the source is stored even when no module follows:
    // "heyzap" with nothing registered must still end as adMob.
    EXPECT_EQ(AdHelper::MediationSrc(), GetParam().storedAfter);
    EXPECT_EQ(AdsListener::BindingCount(), GetParam().bindings);
    EXPECT_TRUE(ads.gameObject().GetComponent<AdsListener>()) << "the hub, in every case";
    if (expected.empty()) {
        EXPECT_EQ(ads.stage(), Stage::NoModule);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(ModuleManager::adSetter(), nullptr);
        return;
    }
    EXPECT_EQ(ads.stage(), Stage::ModuleReady);
    EXPECT_EQ(ads.moduleOutcome(), "module " + expected);
    const auto& fakes = GetParam().registered;
    // Here expected is a std::string, so std::find compares text with each const char* and needs
    // no predicate.
    if (std::find(fakes.begin(), fakes.end(), expected) == fakes.end()) {
        // No fake under that name: the build's own module is made.
        EXPECT_TRUE(made.empty());
        // The cast tells the build's own mock from a fake, and the empty made list shows that no
        // fake factory ran on the way.
        EXPECT_TRUE(std::dynamic_pointer_cast<QEL::Ads::MockAdSetter>(ModuleManager::adSetter()));
        return;
    }
    // Exactly one factory may run. In the IronSource device row both networks have fakes, yet made
    // must hold just the IronSource name.
    EXPECT_EQ(made, std::vector<std::string>{expected});
    // ASSERT, because the lines below dereference module.
    ASSERT_TRUE(module);
    EXPECT_EQ(module->inits, 1);
    EXPECT_EQ(module->initApp, "kordavin-standin-app");
    EXPECT_EQ(module->rewardedUnits, 5u);
    EXPECT_TRUE(module->ingameMain) << "the entry interstitial is off";
}

// The rows cross the switch, the registrations and the host kind. On a device, "heyzap" and an
// unregistered "ironsource" both fall back to AdMob when it is there. "IronSource" and
// "ironsource" both select the same network. On a development host the module is kMock throughout,
// but a registered IronSource still gives 11 bindings and a missing one gives 12.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleStep,
    ::testing::Values(
        StepCase{"device admob none registered", "admob", {}, false, "", AdHelper::MediationSource::adMob, 0},
        StepCase{"device admob registered",
                 "admob",
                 {kAdMob},
                 false,
                 kAdMob,
                 AdHelper::MediationSource::adMob,
                 12},
        StepCase{"device IronSource registered",
                 "IronSource",
                 {kAdMob, kIronSource},
                 false,
                 kIronSource,
                 AdHelper::MediationSource::ironsource,
                 11},
        StepCase{"device ironsource missing falls back",
                 "ironsource",
                 {kAdMob},
                 false,
                 kAdMob,
                 AdHelper::MediationSource::adMob,
                 12},
        StepCase{"device heyzap falls back",
                 "heyzap",
                 {kAdMob},
                 false,
                 kAdMob,
                 AdHelper::MediationSource::adMob,
                 12},
        StepCase{
            "device heyzap none registered", "heyzap", {}, false, "", AdHelper::MediationSource::adMob, 0},
        StepCase{"development host with the builds own mock",
                 "admob",
                 {kAdMob},
                 true,
                 kMock,
                 AdHelper::MediationSource::adMob,
                 12},
        StepCase{
            "development host mock", "admob", {kMock}, true, kMock, AdHelper::MediationSource::adMob, 12},
        StepCase{"development host heyzap binds the first network",
                 "heyzap",
                 {kMock},
                 true,
                 kMock,
                 AdHelper::MediationSource::adMob,
                 12},
        StepCase{"development host ironSource registered",
                 "ironsource",
                 {kMock, kIronSource},
                 true,
                 kMock,
                 AdHelper::MediationSource::ironsource,
                 11},
        StepCase{"development host ironSource missing",
                 "ironsource",
                 {kMock},
                 true,
                 kMock,
                 AdHelper::MediationSource::adMob,
                 12}),
    testing_support::CaseName{});

// Reuses the fixture under a second suite name, so that the relay test gets its own table and does
// not run for the rows above, some of which have no module.
class ModuleRelay : public ModuleStep {};

// Raises events on the fake network listener and on the hub, and expects them on the manager's
// public events in the same order.
TEST_P(ModuleRelay, TheModulesEventsReachTheManagersAndRewardedVideosAreTheModules) {
    MyAdManager& ads = Settled();
    ASSERT_EQ(ads.stage(), Stage::ModuleReady);
    std::vector<std::string> heard;
    // Declared after heard, so it is destroyed first and the subscriptions end before the vector
    // their handlers write to.
    engine::SubscriptionBag bag;
    auto& events = MyAdManager::Events();
    bag += events.RewardedVideoReceivedEvent.Subscribe(
        [&](const std::string& id) { heard.push_back("got " + id); });
    bag += events.RewardedVideoFailedToPlayEvent.Subscribe(
        [&](const std::string& id) { heard.push_back("failed " + id); });
    bag += events.RewardedVideoReceiveRewardFailedEvent.Subscribe(
        [&](const std::string& id) { heard.push_back("no reward " + id); });
    // The handler reads ingameMain at the moment of the event, so the text records the module's
    // state then and not at subscription.
    bag += events.InterstitialReceiveFailedEvent.Subscribe([&] {
        heard.push_back(std::string("interstitial failed, in-game main ") +
                        (module->ingameMain ? "yes" : "no"));
    });
    bag += events.BannerCollapsedEvent.Subscribe([&] { heard.push_back("banner collapsed"); });
    adMobListener.onRewardedVideoReceivedEvent.Raise("u1");
    adMobListener.onRewardedVideoShowFailedEvent.Raise("u2");
    adMobListener.onRewardedVideoFailedReceiveRewardEvent.Raise("u3");
    adMobListener.onInterstitialReceiveFailedEvent.Raise();
    // The banner event is raised on the hub itself rather than on a network listener, and its hide
    // event comes out as the manager's BannerCollapsedEvent.
    AdsListener::events().onBannerHideEvent.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"got u1", "failed u2", "no reward u3",
                                               "interstitial failed, in-game main yes", "banner collapsed"}));
    // One slot answers ready and the other does not, which shows that the slot number reaches the
    // module.
    EXPECT_TRUE(ads.IsRewardedVideoReady(1));
    EXPECT_FALSE(ads.IsRewardedVideoReady(2));
    ads.ShowRewardedVideo(1);
    EXPECT_EQ(module->shown, std::vector<int>{1});
    // Listening a second time must not subscribe again: with doubled relays the one event raised
    // below would be heard as two "got u1" entries.
    ads.ListenForEvents();
    heard.clear();
    adMobListener.onRewardedVideoReceivedEvent.Raise("u1");
    EXPECT_EQ(heard, std::vector<std::string>{"got u1"}) << "the relays are made once";
}

// A single device row is enough, as the relays are wired to the AdMob listener that the test
// raises on.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleRelay,
    ::testing::Values(StepCase{
        "device admob", "admob", {kAdMob}, false, kAdMob, AdHelper::MediationSource::adMob, 12}),
    testing_support::CaseName{});

}  // namespace
