// Ad revenue and purchases reach attribution once each: an impression of the mediation SDK
// through the impression tracker, a completed store purchase through the purchase event.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/GameObject.h"
#include "game/menus/shop/IapManager.h"
#include "game/services/analytics/AdImpressionTrack.h"
#include "game/services/analytics/SingularManager.h"
#include "sdk/attribution/Attribution.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::attribution::Attribution;
using sdk::attribution::Report;

// The texts differ from one another, so a report that puts one detail in the place of another
// can't compare equal. The revenue is optional, as an impression may come without one.
sdk::ads::ImpressionData Impression(std::optional<double> revenue) {
    sdk::ads::ImpressionData data;
    data.auctionId = "auction-7";
    data.adUnit = "rewarded_video";
    data.adNetwork = "network-b";
    data.instanceName = "bidding";
    data.instanceId = "instance-3";
    data.placement = "DefaultRewardedVideo";
    data.revenue = revenue;
    return data;
}

class AttributionReportTest : public testing_support::EngineTest {
protected:
    // The base set-up runs first so that the engine is there before the test listens to its log.
    // Lines of other sinks are filtered out, leaving logLines with what attribution wrote.
    void SetUp() override {
        EngineTest::SetUp();
        logged = engine::AnalyticsLog::Logged().Subscribe([this](const engine::AnalyticsLog::Line& line) {
            if (line.sink == Attribution::kSinkName) logLines.push_back(std::string(line.name));
        });
    }
    engine::Subscription logged;
    std::vector<std::string> logLines;
};

// Revenue is what the impression holds and reported is what attribution should receive, kept apart
// because a missing revenue turns into a number.
struct RevenueCase {
    std::string name;
    std::optional<double> revenue;
    double reported;
};

void PrintTo(const RevenueCase& c, std::ostream* os) { *os << c.name; }

// Inherits the log listener as well, so a case can check the report and its log line together.
class ImpressionRevenueTest : public AttributionReportTest,
                              public testing::WithParamInterface<RevenueCase> {};

TEST_P(ImpressionRevenueTest, OneImpressionMakesOneRevenueReportWithItsSixDetails) {
    // Register has to come before Raise, since it is what subscribes the tracker to the impression
    // event.
    AdImpressionTrack::Register();
    const auto data = Impression(GetParam().revenue);
    AdImpressionTrack::OnImpressionSuccess().Raise(&data);

    const auto reports = Attribution::Instance().reports();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].kind, Report::Kind::AdRevenue);
    // The platform and the currency are not part of the impression data; the tracker supplies
    // them. The rest is copied from the impression, and a missing revenue is reported as 0.0
    // instead of suppressing the report.
    sdk::attribution::AdRevenue expected{
        "IronSource", "USD",       GetParam().reported,    "instance-3",    "bidding",
        "auction-7",  "network-b", "DefaultRewardedVideo", "rewarded_video"};
    EXPECT_EQ(reports[0].adRevenue, expected);
    EXPECT_EQ(logLines, std::vector<std::string>{"ad_revenue"}) << "one line in the event log";
}

INSTANTIATE_TEST_SUITE_P(Revenue, ImpressionRevenueTest,
                         testing::Values(RevenueCase{"with revenue", 0.0125, 0.0125},
                                         RevenueCase{"without revenue", std::nullopt, 0.0}),
                         testing_support::CaseName{});

// The event passes a pointer, which may be null. The tracker then has to leave without a report
// and without a log line.
TEST_F(AttributionReportTest, AnImpressionWithoutDataIsNotReported) {
    AdImpressionTrack::Register();
    AdImpressionTrack::OnImpressionSuccess().Raise(nullptr);
    EXPECT_TRUE(Attribution::Instance().reports().empty());
    EXPECT_TRUE(logLines.empty());
}

// A second subscription would report the same revenue or purchase twice, so both set-up calls have
// to be repeatable. The subscriber counts show this directly and the two reports below show its
// effect.
TEST_F(AttributionReportTest, RegisterAndInitTwiceSubscribeOnceEach) {
    AdImpressionTrack::Register();
    AdImpressionTrack::Register();
    SingularManager::Init();
    SingularManager::Init();
    EXPECT_EQ(AdImpressionTrack::OnImpressionSuccess().SubscriberCount(), 1u);
    EXPECT_EQ(IapManager::OnPurchaseSucceededEvent().SubscriberCount(), 1u);
    EXPECT_TRUE(Attribution::Instance().initialized());

    const auto data = Impression(0.5);
    AdImpressionTrack::OnImpressionSuccess().Raise(&data);
    // The purchase is given to the IapManager, not to attribution, so it takes the path through
    // the succeeded event that Init subscribed to.
    IapManager::OnPurchaseCompleted(
        StoreProduct{"hard_pack_1", "com.game.hard1", "T-1", "receipt", 4.99, "EUR"});
    const auto reports = Attribution::Instance().reports();
    ASSERT_EQ(reports.size(), 2u) << "one report each";
    EXPECT_EQ(reports[0].kind, Report::Kind::AdRevenue);
    EXPECT_EQ(reports[1].kind, Report::Kind::Purchase);
}

TEST_F(AttributionReportTest, APurchaseMakesOneProductReportNotRestoredWithoutAttributes) {
    // A purchase completed before the set-up is lost, not queued: the single report checked
    // further down is that of the later product.
    IapManager::OnPurchaseCompleted(StoreProduct{"early", "com.game.early", "T-0", "", 1.0, "USD"});
    EXPECT_TRUE(Attribution::Instance().reports().empty()) << "nothing listens before Init";

    // The component sets the reporting up when it starts.
    engine::GameObject::Create("Attribution").AddComponent<SingularManager>();
    // Adding the component is not enough; the step runs a frame in which it starts and initializes
    // the reporting.
    Step();
    ASSERT_TRUE(SingularManager::initialized());

    IapManager::OnPurchaseCompleted(
        StoreProduct{"hard_pack_1", "com.game.hard1", "T-1", "receipt", 4.99, "EUR"});
    const auto reports = Attribution::Instance().reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Report::Kind::Purchase);
    EXPECT_EQ(reports[0].product, (sdk::attribution::PurchasedProduct{"hard_pack_1", "com.game.hard1", "T-1",
                                                                      "receipt", 4.99, "EUR"}));
    EXPECT_FALSE(reports[0].restored);
    EXPECT_TRUE(reports[0].attributes.empty());
    // A single line also confirms that the early purchase left no trace in the log.
    EXPECT_EQ(logLines, std::vector<std::string>{"iap_purchase"});
}

}  // namespace
