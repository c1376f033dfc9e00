// The simulated jump's pushes: a force and two torques from a timed routine on the rider,
// each acting over the physics step after it was added, with waits in game time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

// A bike high above nothing, falling freely: its physics off (no drag), only gravity.
class AirborneBikeTest : public HeldBikeTest {
protected:
    // A push shows as a change of the pitch rate above this in one step (the body's
    // angular drag takes a few hundredths off each step after it).
    static constexpr float kKick = 0.1f;
    PlayerController& FreeBike() {
        PlayerController& hub = HeldBike({0.0f, 500.0f, 0.0f});
        SetGround(hub, true);  // the rider's start needs no take-off here
        return hub;
    }
    // Steps one physics step at a time for `seconds` of game time: the pitch rate's
    // change in each step and the game time at which that step ran.
    struct StepRecord {
        double time;
        float pitchRateChange;
    };
    std::vector<StepRecord> Record(PlayerController& hub, float seconds) {
        std::vector<StepRecord> out;
        const double end = engine::Time::time() + seconds;
        float last = Body(hub).angularVelocity().x;
        std::int64_t steps = world().stepCount();
        while (engine::Time::time() < end) {
            Step();
            if (world().stepCount() == steps) continue;
            steps = world().stepCount();
            float now = Body(hub).angularVelocity().x;
            out.push_back({engine::Time::time(), now - last});
            last = now;
        }
        return out;
    }
};

TEST_F(AirborneBikeTest, OneForceChangesTheVelocityByForceTimesStepOverMassInExactlyOneStep) {
    PlayerController& hub = FreeBike();
    engine::Rigidbody& body = Body(hub);
    const float dt = engine::Time::fixedDeltaTime();
    const float g = engine::Physics::gravity().y;
    float v0 = body.velocity().y;
    Rider(hub).AddUpForce(1800.0f);
    OneStep();
    float v1 = body.velocity().y;
    OneStep();
    float v2 = body.velocity().y;
    EXPECT_NEAR(v1 - v0, 1800.0f * dt / body.mass() + g * dt, 1e-3f);
    EXPECT_NEAR(v2 - v1, g * dt, 1e-3f) << "gone after its step";
}

TEST_F(AirborneBikeTest, TheTorquesArriveAfterTheirDelaysAndTheForceAtOnce) {
    PlayerController& hub = FreeBike();
    Global().DelayAfterApplyFrontForce = 0.1f;
    Global().DelayAfterApplyFrontTorque = 0.2f;
    hub.PlayerSpeed = 30.0f;
    const float inertia = 12.0f;  // the template's pitch inertia
    const float dt = engine::Time::fixedDeltaTime();
    const double start = engine::Time::time();
    engine::Rigidbody& body = Body(hub);
    float v0 = body.velocity().y;
    Rider(hub).StartJump(true, 0.5f, false, 900.0f, 120.0f, 240.0f);
    EXPECT_TRUE(Rider(hub).jumpRoutine().IsRunning());
    auto steps = Record(hub, 0.6f);
    EXPECT_GT(body.velocity().y - v0, 900.0f * dt / body.mass() * 0.5f + engine::Physics::gravity().y * 0.7f);
    std::vector<StepRecord> kicks;
    for (const auto& s : steps)
        if (std::fabs(s.pitchRateChange) > kKick) kicks.push_back(s);
    ASSERT_EQ(kicks.size(), 2u);
    // Nose up (minus the right axis) first, then nose down twice as hard.
    EXPECT_NEAR(kicks[0].pitchRateChange, -120.0f * dt / inertia, 0.02f);
    EXPECT_NEAR(kicks[1].pitchRateChange, 240.0f * dt / inertia, 0.04f);
    const double frame = 1.0 / 60.0;
    EXPECT_GE(kicks[0].time - start, 0.1 - 1e-6);
    EXPECT_LE(kicks[0].time - start, 0.1 + 2 * frame + 1e-6);
    EXPECT_GE(kicks[1].time - start, 0.3 - 1e-6);
    EXPECT_LE(kicks[1].time - start, 0.3 + 3 * frame + 1e-6);
    EXPECT_FALSE(Rider(hub).jumpRoutine().IsRunning());
}

TEST_F(AirborneBikeTest, AtTimeScaleZeroTheRoutineHoldsAndResumesThere) {
    PlayerController& hub = FreeBike();
    Global().DelayAfterApplyFrontForce = 0.1f;
    Global().DelayAfterApplyFrontTorque = 0.2f;
    hub.PlayerSpeed = 30.0f;
    Rider(hub).StartJump(true, 0.5f, false, 0.0f, 120.0f, 240.0f);
    Step(3);
    engine::Time::SetTimeScale(0.0f);
    float rate = Body(hub).angularVelocity().x;
    Step(600);
    EXPECT_TRUE(Rider(hub).jumpRoutine().IsRunning());
    EXPECT_FLOAT_EQ(Body(hub).angularVelocity().x, rate) << "no push while the game stands still";
    engine::Time::SetTimeScale(1.0f);
    auto steps = Record(hub, 0.6f);
    int kicks = 0;
    for (const auto& s : steps) kicks += std::fabs(s.pitchRateChange) > kKick ? 1 : 0;
    EXPECT_EQ(kicks, 2);
    EXPECT_FALSE(Rider(hub).jumpRoutine().IsRunning());
}

TEST_F(AirborneBikeTest, TheRoutineStopsWithItsRider) {
    PlayerController& hub = FreeBike();
    Global().DelayAfterApplyFrontForce = 0.1f;
    hub.PlayerSpeed = 30.0f;
    Rider(hub).StartJump(true, 0.5f, false, 0.0f, 120.0f, 240.0f);
    Rider(hub).gameObject().SetActive(false);
    EXPECT_FALSE(Rider(hub).jumpRoutine().IsRunning());
    auto steps = Record(hub, 0.6f);
    for (const auto& s : steps) EXPECT_LT(std::fabs(s.pitchRateChange), kKick);
}

}  // namespace
