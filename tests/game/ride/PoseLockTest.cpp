#include <gtest/gtest.h>

#include <functional>

#include "tests/game/ride/RideTestSupport.h"

using engine::Vector3;
using namespace ride_test;

namespace {

struct LockCase {
    const char* name;
    // Drives the bike through the case and checks it.
    std::function<void(PlayerController&, std::function<void(int)> step)> run;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

float Horizontal(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).magnitude(); }

class PoseLock : public RideTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PoseLock, Case) {
    FlatRoad();
    PlayerController& hub = Bike();
    StepPhysics(40);
    GetParam().run(hub, [this](int steps) { StepPhysics(steps); });
}

const LockCase kCases[] = {
    {"a bike braked from speed is pinned at its first slow pose",
     [](PlayerController& hub, std::function<void(int)> step) {
         Body(hub).SetVelocity({0, 0, 4});
         hub.input->rearBrakeOn = true;
         Vector3 before = Body(hub).position();
         int guard = 0;
         while (Body(hub).velocity().magnitude() >= 1.0f && guard++ < 200) {
             before = Body(hub).position();
             step(1);
         }
         // The next step is the first slow one: it captures the pose it starts from.
         before = Body(hub).position();
         step(1);
         EXPECT_EQ(Physics(hub).playerLockPos, before);
         // Each step starts from the pinned pose; the body keeps its last slow velocity
         // (under 1 m/s, so under 2 cm a step) until the brakes have taken it.
         for (int i = 0; i < 50; ++i) {
             step(1);
             EXPECT_LT(Horizontal(Body(hub).position(), before), 0.02f);
         }
         EXPECT_LT(Horizontal(Body(hub).position(), before), 0.005f);
     }},
    {"a bike already slow when the brake is pressed is pinned where it stands then",
     [](PlayerController& hub, std::function<void(int)> step) {
         // Standing armed the lock where the bike stood; the bike has moved since.
         Vector3 stood = Physics(hub).playerLockPos;
         ASSERT_NE(stood, Vector3::zero());
         Body(hub).SetPosition(Body(hub).position() + Vector3(2, 0, 0));
         step(3);
         EXPECT_EQ(Physics(hub).playerLockPos, stood);
         Vector3 now = Body(hub).position();
         hub.input->rearBrakeOn = true;
         step(1);
         EXPECT_EQ(Physics(hub).playerLockPos, now);
         EXPECT_TRUE(Physics(hub).playerLockSetFlag);
         step(30);
         EXPECT_LT(Horizontal(Body(hub).position(), now), 0.01f);
     }},
    {"a fast step clears the captured position and the next slow step captures afresh",
     [](PlayerController& hub, std::function<void(int)> step) {
         ASSERT_NE(Physics(hub).playerLockPos, Vector3::zero());
         Body(hub).SetVelocity({0, 0, 3});
         step(1);
         EXPECT_EQ(Physics(hub).playerLockPos, Vector3::zero());
         hub.input->rearBrakeOn = true;
         int guard = 0;
         while (Body(hub).velocity().magnitude() >= 1.0f && guard++ < 200) step(1);
         Vector3 slow = Body(hub).position();
         step(1);
         EXPECT_EQ(Physics(hub).playerLockPos, slow);
     }},
    {"a restart while pinned leaves the bike where it was put",
     [](PlayerController& hub, std::function<void(int)> step) {
         hub.input->rearBrakeOn = true;
         step(10);
         Vector3 pinned = Physics(hub).playerLockPos;
         // The track's respawn: the bike is moved and stopped, then restarted, brake held.
         Vector3 respawn = Body(hub).position() + Vector3(0, 0, 20);
         Body(hub).SetPosition(respawn);
         Body(hub).SetVelocity(Vector3::zero());
         hub.input->restartBike = true;
         step(1);
         EXPECT_FALSE(hub.input->restartBike);
         EXPECT_LT(Horizontal(Body(hub).position(), respawn), 0.01f);
         step(30);
         EXPECT_LT(Horizontal(Body(hub).position(), respawn), 0.01f);
         EXPECT_GT(Horizontal(Body(hub).position(), pinned), 19.0f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, PoseLock, ::testing::ValuesIn(kCases), CaseName<LockCase>);

}  // namespace
