/*
 * Checks the distance across the road that BikePathController reports once its start delay is
 * over, using a bare object without physics as the bike.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/ride/track/BikePathController.h"
#include "tests/game/ride/track/TrackTestSupport.h"

using engine::Vector3;
using namespace track_test;

namespace {

class RoadDistance : public TrackTest {
protected:
    // A road strip 6 m wide along z, in an object moved and turned, and a bike's measure.
    BikePathController& Measure(Vector3 at) {
        BikePath& path = Path(content::ProfileStrip(-3.0f, 3.0f, {{0.0f, 0.0f}, {100.0f, 0.0f}}, 1.5f));
        // Moving the strip and turning it by 90 degrees makes its z 0 to 100 run from x 100 to
        // 200, with edges at z -3 and 3, so world and local coordinates differ.
        path.transform().SetPosition({100.0f, 5.0f, 0.0f});
        path.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        engine::GameObject& g = engine::GameObject::Create("Bike");
        g.transform().SetPosition(at);
        auto* c = g.AddComponent<BikePathController>();
        c->bikeTransform = &g.transform();
        c->startDelay = 1.0f;
        return *c;
    }
};

TEST_F(RoadDistance, IsZeroBeforeTheStartDelayThenTheDistanceAcross) {
    // The road now runs along +x from (100, 5, 0); the bike is 10 m beside it.
    BikePathController& c = Measure({150.0f, 5.0f, -13.0f});
    Step(1);
    EXPECT_FLOAT_EQ(c.GetDistance(), 0.0f);
    // 56 frames are about 0.93 s, short of the 1 s delay; 10 more make 1.1 s. The bike at z -13 is
    // then 10 m from the edge at -3.
    Step(55);
    EXPECT_FLOAT_EQ(c.GetDistance(), 0.0f);
    Step(10);
    EXPECT_TRUE(c.canCalculate);
    EXPECT_NEAR(c.GetDistance(), 10.0f, 1e-3f);
    EXPECT_TRUE(c.initialized);
}

TEST_F(RoadDistance, HighAboveTheRoadIsOnIt) {
    // The bike is 35 m up, but z 1 is inside the strip: height does not count.
    BikePathController& c = Measure({150.0f, 40.0f, 1.0f});
    Step(70);
    EXPECT_NEAR(c.GetDistance(), 0.0f, 1e-4f);
}

TEST_F(RoadDistance, TheStartDelayCountsRealTimeWithTheGamePaused) {
    BikePathController& c = Measure({150.0f, 5.0f, -13.0f});
    engine::Time::SetTimeScale(0.0f);
    Step(70);
    EXPECT_NEAR(c.GetDistance(), 10.0f, 1e-3f);
}

TEST_F(RoadDistance, WithoutARoadIsZero) {
    engine::GameObject& g = engine::GameObject::Create("Bike");
    g.transform().SetPosition({500.0f, 0.0f, 0.0f});
    auto* c = g.AddComponent<BikePathController>();
    // Without a delay, the zero cannot come from waiting for the start.
    c->startDelay = 0.0f;
    Step(3);
    EXPECT_FLOAT_EQ(c->GetDistance(), 0.0f);
    EXPECT_FALSE(c->initialized);
}

}  // namespace
