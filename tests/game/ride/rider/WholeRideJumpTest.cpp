// The jump cycle on the test course: a jump started at the kicker's foot and a simulated
// jump on the run-out each land once, with one landing event each.
#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/BikeTestCourse.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/SceneManager.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

TEST_F(RideTest, TheKickerJumpAndTheSimulatedJumpEachLandOnce) {
    content::RegisterBikeTestScene();
    engine::SceneManager::LoadScene("BikeTest");
    Step(1);
    namespace course = content::bike_test;
    PlayerController& hub = content::SpawnBike(course::kKicker.start, engine::Quaternion::identity());
    hub.bicycleCode->SetEnabled(true);
    biker_logic_mecanim& rider = Rider(hub);
    int triggered = 0;
    std::vector<float> landings;
    auto a = biker_logic_mecanim::OnJumpTriggered.Subscribe([&] { ++triggered; });
    auto b =
        biker_logic_mecanim::OnPlayerLanded.Subscribe([&](PlayerController& who, engine::Vector3, float t) {
            EXPECT_EQ(&who, &hub);
            landings.push_back(t);
        });
    StepPhysics(75);
    hub.input->Vertical = 0.9f;
    bool rampJump = false, hop = false;
    int landedAt = -1;  // the step of the kicker's landing
    for (int s = 0; s < 3500; ++s) {
        StepPhysics(1);
        const float z = Body(hub).position().z;
        if (!rampJump && z >= course::kKickerStartZ - 1.0f) {
            rampJump = true;
            rider.StartTriggerJump(false);
            ASSERT_TRUE(rider.jumpTriggered);
        }
        if (rampJump && landings.size() == 1 && landedAt < 0) landedAt = s;
        // On the level run-out after the landing: a simulated jump.
        if (!hop && landedAt >= 0 && z > course::kLandingEndZ + 20.0f) {
            ASSERT_GE(hub.PlayerSpeed, 20.0f);
            hop = true;
            rider.StartTriggerJump(true);
            ASSERT_TRUE(rider.jumpTriggered);
        }
        if (hop && !rider.jumpTriggered) break;
    }
    Step(120);
    EXPECT_TRUE(hop);
    EXPECT_EQ(triggered, 2);
    ASSERT_EQ(landings.size(), 2u);
    EXPECT_GT(landings[0], 0.5f) << "the kicker's flight";
    EXPECT_GT(landings[1], 0.2f) << "the hop's";
    EXPECT_FALSE(hub.bicycleCode->overrideDamper);
}

}  // namespace
