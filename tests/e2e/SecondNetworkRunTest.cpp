// The real program with the second ad network: the configuration chooses its module, the
// module tells the network its metadata and starts it, a rewarded video pays through it and
// the interstitial after the third duel shows through it, each impression once as analytics
// and once as attribution revenue.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::ProgramRun;

TEST(SecondNetworkRun, TheInterstitialAfterTheThirdDuelShowsThroughTheSecondNetworksModule) {
    testing_support::TempDir data;
    const ProgramRun run = e2e::Kordavin(e2e::DataOption(data.path()) + "--ads second --duels 3");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: module step: module QEL.Ads.Internal.IronSourceManager"));
    EXPECT_TRUE(Has(run, "ads: second network: module QEL.Ads.Internal.IronSourceManager, 11 hub bindings"));
    EXPECT_TRUE(Has(run, "ads: second network: validate integration"));
    EXPECT_TRUE(Has(run, "ads: second network: init kordavin-standin-mediation-key"));
    EXPECT_TRUE(Has(run, "ads: slot 1's rewarded video is loaded: asked for"));
    EXPECT_TRUE(Has(run, "ads: show rewarded kordavin-standin-placement-01"));
    EXPECT_TRUE(Has(run, "paid its reward"));
    EXPECT_TRUE(Has(run, "ads: trigger_interstitial after duel 3: shown"));
    EXPECT_TRUE(Has(run, "ads: show interstitial mediation-interstitial"));
    EXPECT_TRUE(Has(run, "ads: interstitial closed, re-request in 2 s"));
    EXPECT_EQ(e2e::Count(run, "analytics [backend] custom_ad_impression, 6 parameters"), 2u)
        << "one rewarded video and one interstitial";
    EXPECT_EQ(e2e::Count(run, "analytics [attribution] ad_revenue, 9 parameters"), 2u)
        << "each impression reaches attribution once, through the impression tracker alone";
}

TEST(SecondNetworkRun, ASkippingUserClosesTheVideoWithoutTheReward) {
    testing_support::TempDir data;
    const ProgramRun run = e2e::Kordavin(e2e::DataOption(data.path()) + "--ads second --ad-user skip");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: show rewarded kordavin-standin-placement-01"));
    EXPECT_FALSE(Has(run, "paid its reward"));
    EXPECT_TRUE(Has(run, "closed, re-request in"));
}

}  // namespace
