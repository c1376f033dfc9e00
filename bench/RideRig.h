#pragma once

// The ride's two-bike step: two template bikes on the bike test course, stepped by hand
// with an input that visits every branch of the physics. The ride's benchmarks share it
// as the yardstick of a ride step.
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BareBikeRig.h"
#include "content/prefabs/BikePrefab.h"
#include "content/scenes/BikeTestCourse.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/SceneManager.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "tests/support/StockProfile.h"

namespace bench_rig {

constexpr int kBikes = 2;
// Steps of each input of the timeline; the timeline repeats with every reset.
constexpr int kPhaseSteps = kResetEvery / 10;

// The template bikes on the course's kicker, stepped by hand in the order the engine runs
// them: each bike's physics and ground test, the world, then each hub's frame. Each reset
// puts them back before the kicker at 36 km/h, so that every timeline has a jump.
struct RideRig {
    std::unique_ptr<Engine> engine;
    std::vector<PlayerController*> bikes;
    PhysicsWorld* world = nullptr;
    int steps = 0;

    static Vector3 Start(int i) {
        return {content::bike_test::kKicker.start.x - 3.0f + 6.0f * static_cast<float>(i),
                content::bike_test::kStartHeight, content::bike_test::kKickerStartZ - 15.0f};
    }

    explicit RideRig(int count) {
        engine = std::make_unique<Engine>(EngineConfig{}, std::make_shared<TestClock>());
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        content::RegisterBikeTestScene();
        SceneManager::LoadScene("BikeTest");
        engine->Step();
        for (int i = 0; i < count; ++i) {
            PlayerController& hub = content::SpawnBike(Start(i), Quaternion::identity());
            hub.bicycleCode->SetEnabled(true);
            bikes.push_back(&hub);
        }
        engine->RunFrames(2);  // their start-up
        for (PlayerController* hub : bikes) {
            hub->bicycleCode->SetEnabled(false);
            hub->jumpController->SetEnabled(false);
            hub->SetEnabled(false);
        }
        world = &PhysicsWorld::Get();
    }
    ~RideRig() {
        bikes.clear();
        engine.reset();
    }

    // Full pedal, drive, steering both ways, coasting (over the kicker), a wheelie, the
    // front-brake shift, braking, braking while steering, a crashed bike; a restart at
    // each reset.
    static void Input(PlayerController& hub, int phase) {
        PlayerInput& in = *hub.input;
        static constexpr float vertical[] = {0.9f, 0.5f, 0.7f, 0.7f, 0.01f, 0.95f, -0.5f, 0.0f, 0.0f, 0.5f};
        static constexpr float horizontal[] = {0, 0, 0.3f, -0.3f, 0, 0, 0, 0, 0.5f, 0};
        in.Vertical = vertical[phase];
        in.Horizontal = horizontal[phase];
        in.rearBrakeOn = phase == 7 || phase == 8;
        hub.bicycleCode->crashed = phase == 9;
    }

    void Step() {
        int s = steps++;
        if (s % kResetEvery == 0) {
            for (std::size_t i = 0; i < bikes.size(); ++i) {
                bikes[i]->playerRigidbody->SetPosition(Start(static_cast<int>(i)));
                bikes[i]->playerRigidbody->SetRotation(Quaternion::identity());
                bikes[i]->input->restartBike = true;
            }
        }
        if (s % kResetEvery == 1)
            for (PlayerController* hub : bikes) hub->playerRigidbody->SetVelocity({0.0f, 0.0f, 10.0f});
        int phase = (s % kResetEvery) / kPhaseSteps;
        for (PlayerController* hub : bikes) {
            Input(*hub, phase);
            hub->bicycleCode->FixedUpdate();
            hub->jumpController->FixedUpdate();
        }
        world->OnFixedStep(kDt);
        for (PlayerController* hub : bikes) hub->Update();
    }
    float Speed() const { return bikes[0]->playerRigidbody->velocity().magnitude(); }
    void Describe() const {
        std::printf("ride: pos %s speed %.1f km/h\n",
                    bikes[0]->playerRigidbody->position().ToString().c_str(), bikes[0]->PlayerSpeed);
    }
};

}  // namespace bench_rig
