#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Time.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "tests/game/ride/RideTestSupport.h"

using engine::Quaternion;
using engine::Vector3;
using namespace ride_test;

namespace {

// The air tests hang the ground points this far below the pivot, a metre under the
// tyres, so that a ground point can sit on a block while the wheels are clear of it.
constexpr float kGroundPointDepth = 1.86f;

// A level strip of road from z0 to z1 at height `top`.
engine::GameObject& Block(float z0, float z1, float top, int layer = content::layers::Road) {
    engine::GameObject& g = engine::GameObject::Create("Block");
    g.SetLayer(layer);
    g.AddComponent<engine::MeshCollider>()->SetSharedMesh(
        content::ProfileStrip(-5, 5, {{z0, top}, {z1, top}}));
    return g;
}

// The lowest point of either wheel, as the ground test sees the wheels.
float LowestTyre(PlayerController& hub) {
    float lowest = 1e9f;
    for (engine::WheelCollider* w : {&Front(hub), &Rear(hub)}) {
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        lowest = std::fmin(lowest, p.y - w->radius());
    }
    return lowest;
}

// ---- ground test --------------------------------------------------------------------------

struct GapCase {
    const char* name;
    float gap;
    bool onGround;
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class GroundTest : public RideTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GroundTest, AWheelWithinTheMarginOfTheGroundCounts) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = Bike({0, 3, 0});
    // Placed, not simulated: the wheels hang at full travel.
    float lowest = LowestTyre(hub);
    Body(hub).SetPosition(Body(hub).position() + Vector3(0, c.gap - lowest, 0));
    JumpRotationController& jump = *hub.jumpController;
    jump.timeInAir = 0.5f;
    jump.FixedUpdate();
    EXPECT_EQ(jump.isOnGround, c.onGround);
    EXPECT_EQ(hub.isOnGround(), c.onGround);
    EXPECT_FLOAT_EQ(jump.timeInAir, c.onGround ? 0.0f : 0.5f + engine::Time::fixedDeltaTime());
    Vector3 p;
    Quaternion q;
    Front(hub).GetWorldPose(p, q);
    EXPECT_EQ(jump.frontWheelPos, p);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundTest,
                         ::testing::Values(GapCase{"touching", 0.0f, true},
                                           GapCase{"within the margin", 0.04f, true},
                                           GapCase{"beyond the margin", 0.06f, false},
                                           GapCase{"high in the air", 2.0f, false}),
                         CaseName<GapCase>);

TEST_F(RideTest, TheGroundTestSeesOnlyTheGroundLayers) {
    // A surface on the bike's own layer right under the wheels is not ground.
    Block(-10, 10, 0, content::layers::Bike);
    PlayerController& hub = Bike({0, 3, 0});
    Body(hub).SetPosition(Body(hub).position() + Vector3(0, 0.01f - LowestTyre(hub), 0));
    hub.jumpController->FixedUpdate();
    EXPECT_FALSE(hub.jumpController->isOnGround);
}

// ---- air control --------------------------------------------------------------------------

struct AirCase {
    const char* name;
    // Heights of the ground points over what lies under each (none: nothing under it).
    float rear;
    std::optional<float> front;
    float fallSpeed;
    float d;
    float pitchChange;
};

void PrintTo(const AirCase& c, std::ostream* os) { *os << c.name; }

class AirControl : public RideTest, public ::testing::WithParamInterface<AirCase> {};

TEST_P(AirControl, PitchesTheNoseDownTowardsTheSlopeBelow) {
    const auto& c = GetParam();
    // The rear ground point over one block, the front one over another lower one.
    const float rearTop = 0.0f;
    Block(-10, 0, rearTop);
    if (c.front) Block(0, 10, rearTop + c.rear - *c.front);
    PlayerController& hub = Bike({0, rearTop + c.rear + kGroundPointDepth, 0});
    for (engine::Transform* point : {hub.rearWheelGroundPos.Get(), hub.frontWheelGroundPos.Get()}) {
        Vector3 local = point->localPosition();
        point->SetLocalPosition({local.x, -kGroundPointDepth, local.z});
    }
    PlayerParameters::GetGlobalConfig()->distanceToGroundToRotatePlayer = {TuningCurve::Constant(c.d)};
    ASSERT_NEAR(hub.rearWheelGroundPos->position().y, rearTop + c.rear, 1e-4f);

    JumpRotationController& jump = *hub.jumpController;
    jump.SetEnabled(false);  // stepped by hand below
    Body(hub).SetVelocity({0, -c.fallSpeed, 0});
    Body(hub).SetAngularVelocity(Vector3::zero());
    jump.FixedUpdate();
    ASSERT_FALSE(jump.isOnGround);
    world().OnFixedStep(engine::Time::fixedDeltaTime());

    Quaternion q = Body(hub).rotation();
    ASSERT_TRUE(q.IsFinite());
    float pitch = engine::Mathf::DeltaAngle(0.0f, q.eulerAngles().x);
    EXPECT_NEAR(pitch, c.pitchChange, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AirControl,
    ::testing::Values(AirCase{"front 3 rear 2 with d 5 gains 1.5 degrees", 2, 3.0f, 1, 5, 1.5f},
                      AirCase{"rising: no correction", 2, 3.0f, -1, 5, 0},
                      AirCase{"front farther than the rays reach: ratio 0, none", 2, std::nullopt, 1, 5, 0},
                      AirCase{"both at or beyond d: none", 2, 3.0f, 1, 1.5f, 0},
                      AirCase{"front nearer than the rear: none", 3, 2.0f, 1, 5, 0},
                      AirCase{"rear on the ground: no division by nothing", 0, 1.0f, 1, 5, 0},
                      AirCase{"rear a hair above the ground: none", 5e-5f, 1.0f, 1, 5, 0},
                      AirCase{"no reach: no rays", 2, 3.0f, 1, 0, 0}),
    CaseName<AirCase>);

TEST_F(RideTest, TimeInTheAirCountsPhysicsStepsAndRestartsOnTheGround) {
    FlatRoad();
    PlayerController& hub = Bike({0, 4, 0});
    StepPhysics(10);
    JumpRotationController& jump = *hub.jumpController;
    EXPECT_FALSE(jump.isOnGround);
    EXPECT_NEAR(jump.timeInAir, 10 * engine::Time::fixedDeltaTime(), 1e-5f);
    EXPECT_EQ(hub.timeInAir(), jump.timeInAir);
    int guard = 0;
    while (!jump.isOnGround && guard++ < 200) StepPhysics(1);
    ASSERT_TRUE(jump.isOnGround);
    EXPECT_EQ(jump.timeInAir, 0.0f);
    jump.SetDistanceToGroundCurveIndex(3);
    EXPECT_EQ(jump.currentDistanceCurveIndex, 3);
}

}  // namespace
