/*
 * Rides a fixed input script twice and demands bit-identical results, which guards the determinism
 * of the bike and its physics. Script turns the step's time into inputs, Ride applies them before
 * each step and records the body's state through Add, and the test compares the two recordings.
 * The engine is restarted between the rides, so anything that leaks from the first into the second
 * shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "content/scenes/BikeTestCourse.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/SceneManager.h"
#include "tests/game/ride/RideTestSupport.h"

using engine::Quaternion;
using engine::Vector3;
using namespace ride_test;

namespace {

// The flags latch over the whole ride: finite and onCourse start true and one bad step clears them
// for good, while tookOff and wheelied start false and one matching step sets them.
struct Trace {
    std::vector<std::uint32_t> bits;
    bool finite = true;
    bool tookOff = false;
    bool wheelied = false;
    bool onCourse = true;
};

void Add(Trace& trace, float v) {
    std::uint32_t b;
    // The raw bits are kept because comparing floats would treat 0 and -0 as equal and a NaN as
    // different from itself.
    std::memcpy(&b, &v, sizeof b);
    trace.bits.push_back(b);
    trace.finite = trace.finite && std::isfinite(v);
}

// Sixty seconds over the kicker pad: pedal, a wheelie, the kicker at full pedal, steering
// both ways, a front-brake shift, a brake, a restart while braking, a full restart and
// another wheelie.
void Script(PlayerInput& in, float t) {
    // Cleared on every call, so an input lasts only as long as its own time span.
    in.Vertical = 0.0f;
    in.Horizontal = 0.0f;
    in.rearBrakeOn = false;
    if (t < 1.0f) return;
    if (t < 8.0f)
        in.Vertical = 0.9f;
    else if (t < 9.0f)
        in.Vertical = 1.0f;
    else if (t < 30.0f)
        in.Vertical = 0.9f;
    else if (t < 31.0f)
        in.Horizontal = 0.6f, in.Vertical = 0.8f;
    else if (t < 32.0f)
        in.Horizontal = -0.6f, in.Vertical = 0.8f;
    else if (t < 34.0f)
        in.Vertical = -0.4f;
    else if (t < 40.0f)
        in.rearBrakeOn = true;
    else if (t < 56.0f)
        in.Vertical = 0.9f;
    else if (t < 57.0f)
        in.Vertical = 0.95f;
    else
        in.Vertical = 0.9f;
}

class ScriptedRide : public RideTest {
protected:
    Trace Ride() {
        content::RegisterBikeTestScene();
        engine::SceneManager::LoadScene("BikeTest");
        Step(1);
        PlayerController& hub = content::SpawnBike(content::bike_test::kKicker.start, Quaternion::identity());
        hub.bicycleCode->SetEnabled(true);
        Trace trace;
        const int steps = 3000;
        for (int s = 0; s < steps; ++s) {
            // Computed from the step index rather than summed up, so rounding errors do not
            // accumulate: step 2500 is 50 s.
            float t = static_cast<float>(s) * 0.02f;
            Script(*hub.input, t);
            if (s == 2000) hub.input->restartBike = true;  // at 40 s, brake held, pinned
            if (s == 2500) {
                hub.input->restartBike = true;
                hub.input->fullRestartBike = true;
            }
            StepPhysics(1);
            engine::Rigidbody& body = Body(hub);
            Vector3 p = body.position();
            Quaternion q = body.rotation();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, body.velocity().magnitude(), hub.PlayerSpeed})
                Add(trace, v);
            const auto& pad = content::bike_test::kKicker;
            trace.onCourse = trace.onCourse && pad.Contains(p) && p.y > pad.lowestY - 3.0f;
            // Only air time beyond the lip counts, so a hop earlier on the pad cannot pass for the
            // jump.
            trace.tookOff = trace.tookOff || (p.z > content::bike_test::kLipZ && !hub.isOnGround());
            // A wheelie is recognised by the rear spring holding exactly this value after a step.
            trace.wheelied = trace.wheelied || Rear(hub).suspensionSpring().spring == 200000.0f;
        }
        return trace;
    }
};

TEST_F(ScriptedRide, SixtySecondsOfWheelieAndKickerStayFiniteAndRideTheSameTwice) {
    Trace first = Ride();
    EXPECT_TRUE(first.finite);
    EXPECT_TRUE(first.onCourse);
    EXPECT_TRUE(first.tookOff);
    EXPECT_TRUE(first.wheelied);
    // The two calls after Restart repeat what SetUp did before the first ride; without them the
    // second would not start from the same layer names and profile.
    Restart();
    content::NameRideLayers();
    QEL::Firebase::Prefs::data = StockProfile();
    Trace second = Ride();
    ASSERT_EQ(first.bits.size(), second.bits.size());
    EXPECT_TRUE(first.bits == second.bits) << "the two rides differ";
}

}  // namespace
