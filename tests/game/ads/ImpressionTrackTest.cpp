// The ad-impression report is registered once a run, however often start-up asks.
#include <gtest/gtest.h>

#include "game/services/analytics/AdImpressionTrack.h"
#include "tests/support/EngineTest.h"

namespace {

class ImpressionTrackTest : public testing_support::EngineTest {};

TEST_F(ImpressionTrackTest, ASecondRegistrationKeepsOneSubscription) {
    AdImpressionTrack::Register();
    AdImpressionTrack::Register();
    EXPECT_TRUE(AdImpressionTrack::registered());
    EXPECT_EQ(AdImpressionTrack::OnImpressionSuccess().SubscriberCount(), 1u) << "two would report twice";
}

}  // namespace
