/*
 * Builds the bike test course out of mesh colliders alone, each a strip between two x bounds that
 * follows a list of {z, y} points. Registration hands the builder to the scene manager under the
 * scene's name. When it runs, it names the ride layers and then lays the pads, taking their bounds
 * from the constants in BikeTestCourse.h.
 */
#include "content/scenes/BikeTestScene.h"

#include <string>

#include "content/prefabs/RideLayers.h"
#include "content/scenes/BikeTestCourse.h"
#include "content/scenes/CourseMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"

namespace content {

namespace {

using namespace bike_test;

void Ground(const std::string& name, int layer, float x0, float x1, const std::vector<ProfilePoint>& profile,
            const char* tag = nullptr) {
    engine::GameObject& g = engine::GameObject::Create(name);
    g.SetLayer(layer);
    if (tag) g.SetTag(tag);
    g.AddComponent<engine::MeshCollider>()->SetSharedMesh(ProfileStrip(x0, x1, profile));
}

void BikeTest(engine::Scene&) {
    NameRideLayers();
    // The level run: the road in three pieces around the gravel, the ground to its left,
    // a dirt patch (on the road layer) to its right.
    Ground("LevelRoad", layers::Road, -10.0f, 10.0f, {{kLevel.z0, 0.0f}, {kGravelZ0, 0.0f}});
    // Neighbouring pieces share their end constants, so the road stops at z 1150 exactly where the
    // gravel starts, and moving a constant moves both edges.
    Ground("LevelGravel", layers::Gravel, -10.0f, 10.0f, {{kGravelZ0, 0.0f}, {kGravelZ1, 0.0f}});
    Ground("LevelRoadEnd", layers::Road, -10.0f, 10.0f, {{kGravelZ1, 0.0f}, {kLevel.z1, 0.0f}});
    Ground("LevelGround", layers::Ground, kLevel.x0, -10.0f, {{kLevel.z0, 0.0f}, {kLevel.z1, 0.0f}});
    Ground("LevelShoulder", layers::Ground, 10.0f, kLevel.x1, {{kLevel.z0, 0.0f}, {kDirtZ0, 0.0f}});
    Ground("LevelDirt", layers::Road, 10.0f, kLevel.x1, {{kDirtZ0, 0.0f}, {kDirtZ1, 0.0f}}, "Dirt");
    Ground("LevelShoulderEnd", layers::Ground, 10.0f, kLevel.x1, {{kDirtZ1, 0.0f}, {kLevel.z1, 0.0f}});

    Ground("Slope", layers::Road, kSlope.x0, kSlope.x1,
           {{kSlope.z0, kSlopeTopY}, {kSlopeTopZ, kSlopeTopY}, {kSlopeEndZ, 0.0f}, {kSlope.z1, 0.0f}});

    Ground("CirclePad", layers::Road, kCirclePad.x0, kCirclePad.x1,
           {{kCirclePad.z0, 0.0f}, {kCirclePad.z1, 0.0f}});

    // The lip lies at 150 + 1.5 / tan(20°), about z 154.1, and the landing starts at 156.1. It
    // ends at 186.1, having dropped about 8.04 m to a run-out near y -6.54.
    Ground("Kicker", layers::Road, kKicker.x0, kKicker.x1,
           {{kKicker.z0, 0.0f},
            {kKickerStartZ, 0.0f},
            {kLipZ, kLipHeight},
            {kLandingTopZ, kLipHeight},
            {kLandingEndZ, kRunOutY},
            {kKicker.z1, kRunOutY}});
}

}  // namespace

void RegisterBikeTestScene() { engine::SceneManager::RegisterScene("BikeTest", BikeTest); }

}  // namespace content
