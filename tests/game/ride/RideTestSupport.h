#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "content/scenes/CourseMesh.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

namespace ride_test {

using testing_support::StockProfile;

// Each test in a fresh engine with the stock profile and the template bike at hand.
class RideTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::NameRideLayers();
        QEL::Firebase::Prefs::data = StockProfile();
    }

    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Get(); }

    // A level road, `size` metres square, its top at y = 0.
    engine::GameObject& FlatRoad(float size = 400.0f) {
        engine::GameObject& g = engine::GameObject::Create("Road");
        g.SetLayer(content::layers::Road);
        g.AddComponent<engine::MeshCollider>()->SetSharedMesh(
            content::ProfileStrip(-size / 2, size / 2, {{-size / 2, 0.0f}, {size / 2, 0.0f}}, 10.0f));
        return g;
    }

    // The template bike, resting (its pivot 0.96 m up) at `at` on the ground, physics on.
    PlayerController& Bike(engine::Vector3 at = {0.0f, 1.0f, 0.0f}) {
        PlayerController& hub = content::SpawnBike(at, engine::Quaternion::identity());
        hub.bicycleCode->SetEnabled(true);
        return hub;
    }

    // Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        std::int64_t target = world().stepCount() + steps;
        engine().RunUntil([&] { return world().stepCount() >= target; }, steps * 4 + 8);
    }
};

inline bicycle_code& Physics(PlayerController& hub) { return *hub.bicycleCode; }
inline engine::Rigidbody& Body(PlayerController& hub) { return *hub.playerRigidbody; }
inline engine::WheelCollider& Front(PlayerController& hub) { return *hub.bicycleCode->coll_frontWheel; }
inline engine::WheelCollider& Rear(PlayerController& hub) { return *hub.bicycleCode->coll_rearWheel; }

// The gtest name of a table case: its `name` with everything but letters and digits made '_'.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace ride_test
