// The ad event hub: what it binds for each source, once a run, and how its events reach
// subscribers (before or after the binding, or nobody at all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/mediation/AdSetupError.h"
#include "game/ads/mediation/AdsListener.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdHelper;
using QEL::Ads::Internal::AdsListener;

// Binds the ad event hub to two fake modules, each registered under the type name of one network's
// listener, and checks which of them the hub listens to and what its subscribers hear. A test
// picks a source through InitFor or the stored setting, raises events on a fake, then reads
// BindingCount, HasSubscribers or what its own callbacks collected. The hub is reached through
// static calls and keeps its first binding for the rest of the run, so a test that needs a second
// binding has to call Restart in between.
class HubTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        adMob.Register("QEL.Ads.Internal.AdMobAdsListener");
        ironSource.Register("QEL.Ads.Internal.IronSourceAdsListener", false);
    }
    ads_test::FakeListener adMob;
    ads_test::FakeListener ironSource;
};

struct SourceCase {
    const char* name;
    AdHelper::MediationSource source;
    int bindings;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
class HubBinding : public HubTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(HubBinding, BindsTheListenerOfTheSource) {
    AdsListener::InitFor(GetParam().source);
    EXPECT_EQ(AdsListener::BindingCount(), GetParam().bindings);
}

// The count depends on the source: 12 bindings for adMob, 11 for ironsource. The value 7 is cast
// from a plain number and gives 0 without an exception, unlike heyzap, which throws in the next
// test.
INSTANTIATE_TEST_SUITE_P(
    Table, HubBinding,
    ::testing::Values(SourceCase{"the first network", AdHelper::MediationSource::adMob, 12},
                      SourceCase{"ironSource", AdHelper::MediationSource::ironsource, 11},
                      SourceCase{"a value naming no listener", static_cast<AdHelper::MediationSource>(7), 0}),
    testing_support::CaseName{});

TEST_F(HubTest, TheStoredSourceChoosesAndABindingOfAMissingListenerIsASetUpError) {
    AdHelper::SetMediationSrc(AdHelper::MediationSource::ironsource);
    AdsListener::Init();
    EXPECT_EQ(AdsListener::BindingCount(), 11);
    EXPECT_FALSE(adMob.onInterstitialReceivedEvent.HasSubscribers());
    EXPECT_TRUE(ironSource.onInterstitialReceivedEvent.HasSubscribers());
    // A further InitFor in the same run would bind nothing, so without the restart heyzap would
    // not get as far as the missing listener. The fixture registers no fake for it.
    Restart();
    EXPECT_THROW(AdsListener::InitFor(AdHelper::MediationSource::heyzap), QEL::Ads::Internal::AdSetupError);
}

TEST_F(HubTest, EveryEventStartsWithoutSubscribersAndARaiseWithoutOneDoesNothing) {
    auto& e = AdsListener::events();
    EXPECT_FALSE(e.onInterstitialReceivedEvent.HasSubscribers());
    EXPECT_FALSE(e.onRewardedVideoClickedEvent.HasSubscribers());
    EXPECT_FALSE(e.onBannerClickedEvent.HasSubscribers());
    AdsListener::InitFor(AdHelper::MediationSource::adMob);
    // The module's event is bound by now, so this raise travels into the hub and ends at a hub
    // event that nobody subscribed to.
    EXPECT_NO_THROW(adMob.onRewardedVideoDismissedEvent.Raise("u"));
    EXPECT_NO_THROW(AdsListener::OnBannerReceived());
}

TEST_F(HubTest, ASubscriberFromBeforeTheBindingHearsTheModulesEventsWithTheirIds) {
    std::vector<std::string> heard;
    auto& e = AdsListener::events();
    engine::SubscriptionBag bag;
    bag += e.onRewardedVideoReceivedRewardEvent.Subscribe(
        [&](const std::string& id) { heard.push_back("reward " + id); });
    bag += e.onRewardedVideoFailedReceiveRewardEvent.Subscribe(
        [&](const std::string& id) { heard.push_back("no reward " + id); });
    bag += e.onInterstitialDismissedEvent.Subscribe([&] { heard.push_back("dismissed"); });
    AdsListener::InitFor(AdHelper::MediationSource::adMob);
    adMob.onRewardedVideoReceivedRewardEvent.Raise("unit-3");
    adMob.onRewardedVideoFailedReceiveRewardEvent.Raise("unit-4");
    adMob.onInterstitialDismissedEvent.Raise();
    adMob.onInterstitialShownEvent.Raise();  // an event the hub does not bind
    // This call skips the module and still reaches the same subscriber, which is why "dismissed"
    // is expected twice: once from the raise above and once from here.
    AdsListener::OnInterstitialDismissed();  // as the mock module calls it
    EXPECT_EQ(heard,
              (std::vector<std::string>{"reward unit-3", "no reward unit-4", "dismissed", "dismissed"}));
}

TEST_F(HubTest, ASecondInitBindsNothing) {
    int received = 0;
    auto sub = AdsListener::events().onInterstitialReceivedEvent.Subscribe([&] { ++received; });
    AdsListener::InitFor(AdHelper::MediationSource::adMob);
    AdsListener::InitFor(AdHelper::MediationSource::adMob);
    // Neither the same source again nor another one adds to the first binding: the count stays 12,
    // where a repeat would make it 24 and ironSource on top 23.
    AdsListener::InitFor(AdHelper::MediationSource::ironsource);
    EXPECT_EQ(AdsListener::BindingCount(), 12);
    adMob.onInterstitialReceivedEvent.Raise();
    EXPECT_EQ(received, 1) << "one binding, one event";
    EXPECT_FALSE(ironSource.onInterstitialReceivedEvent.HasSubscribers());
}

TEST_F(HubTest, TryLaunchActionRunsOnlyAnAction) {
    std::string got;
    // Calling an empty std::function throws std::bad_function_call, so both overloads have to test
    // the action first. The two real actions below then give "a" and "b" in order.
    AdsListener::TryLaunchAction(std::function<void()>{});
    AdsListener::TryLaunchAction(std::function<void(const std::string&)>{}, "x");
    AdsListener::TryLaunchAction([&] { got += "a"; });
    AdsListener::TryLaunchAction([&](const std::string& p) { got += p; }, "b");
    EXPECT_EQ(got, "ab");
}

}  // namespace
