/*
 * Loads each map as a scene and checks what a ride needs from it: course mesh, spline, finish,
 * tagged objects, visible surfaces, and bikes that stay at rest on their starts. SetUp stores a
 * player profile and registers the scenes, then Load makes one map active and steps the engine
 * before a test looks anything up. The static instances and the finds by name refer to what is
 * loaded, so each loop turn loads its map first. The last test loads no scene and compares two
 * road searches on freshly built geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "content/maps/MapLibrary.h"
#include "content/maps/MapScenes.h"
#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/geometry/NearestPointIndex.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/track/BikePath.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace content::maps;
using engine::Vector3;

namespace {

class MapScenes : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = ride_test::StockProfile();
        // An empty result counts as success; anything in it stops the set-up before a map is
        // loaded.
        ASSERT_TRUE(RegisterMapScenes().empty());
    }
    // The step lets the load take effect, and the name check then shows that the wanted scene is
    // active. A failed ASSERT here returns from this method only, not from the calling test.
    void Load(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        Step(1);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), name);
    }
};

TEST_F(MapScenes, EachMapSceneHasItsCourseItsMarkerAndItsFinish) {
    for (const auto& name : MapSceneNames()) {
        SCOPED_TRACE(name);
        Load(name);
        ASSERT_TRUE(BikePath::instance);
        EXPECT_GT(BikePath::instance->mesh->triangleCount(), 0);
        ASSERT_TRUE(CurrentSpline::Instance);
        EXPECT_GT(CurrentSpline::Instance->spline->controlPointCount(), 100);
        EXPECT_TRUE(GameFinishedCollision::instance);
        engine::GameObject* finish = engine::GameObject::FindWithTag("FinishGameCollider");
        ASSERT_NE(finish, nullptr);
        EXPECT_NE(finish->GetComponent<GameFinishedCollision>(), nullptr);
        EXPECT_NE(engine::GameObject::Find("StartPosManualJoystick"), nullptr);
        // Only index 0 is looked up, so a map passes with one trigger or with many.
        EXPECT_NE(engine::GameObject::Find("JumpTrigger_0"), nullptr);
        EXPECT_NE(engine::GameObject::FindWithTag("Dirt"), nullptr);
    }
}

// The surfaces are seen as well as ridden: each draws the mesh its collider holds, in a
// colour of its own.
TEST_F(MapScenes, EachSurfaceIsDrawnWithTheMeshItsColliderHolds) {
    for (const auto& name : MapSceneNames()) {
        Load(name);
        // Starts empty for each map, so colours must differ within a map but may repeat on
        // another. Each surface is compared with those before it, which covers all six pairs of
        // the four.
        std::vector<engine::Color> colors;
        for (const char* surface : {"Road", "Gravel", "Ground", "Dirt"}) {
            SCOPED_TRACE(name + " " + surface);
            engine::GameObject* object = engine::GameObject::Find(surface);
            ASSERT_NE(object, nullptr);
            auto* collider = object->GetComponent<engine::MeshCollider>();
            auto* filter = object->GetComponent<engine::MeshFilter>();
            auto* renderer = object->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(collider, nullptr);
            ASSERT_NE(filter, nullptr);
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(filter->sharedMesh(), collider->sharedMesh());
            ASSERT_NE(renderer->sharedMaterial(), nullptr);
            const engine::Color color = renderer->sharedMaterial()->color();
            for (const engine::Color& other : colors) EXPECT_FALSE(color == other);
            colors.push_back(color);
        }
    }
}

TEST_F(MapScenes, ABikeAtEveryStartStandsStillThroughTheCount) {
    for (const auto& name : MapSceneNames()) {
        SCOPED_TRACE(name);
        Load(name);
        // The starts and their rotation come from a separate build beside the loaded scene, so
        // they fit it only as long as a map builds the same way each time.
        BuiltMap built = BuildMap(name);
        ASSERT_TRUE(built.geometry);
        std::vector<PlayerController*> bikes;
        for (const Vector3& start : built.geometry->starts)
            bikes.push_back(&content::SpawnBike(start, built.geometry->startRotation));
        // Held as the count holds it (physics off), then released with no input.
        for (int phase = 0; phase < 2; ++phase) {
            // Phase 0 switches the component off and phase 1 switches it on again, on the same
            // bikes and without moving them back between the two.
            for (PlayerController* bike : bikes) bike->bicycleCode->SetEnabled(phase == 1);
            // The wait counts physics steps from this moment, so each phase gets at least 200 of
            // them however many engine frames that takes.
            std::int64_t target = engine::PhysicsWorld::Get().stepCount() + 200;
            engine().RunUntil([&] { return engine::PhysicsWorld::Get().stepCount() >= target; }, 1000);
            for (std::size_t i = 0; i < bikes.size(); ++i) {
                engine::Rigidbody& body = *bikes[i]->playerRigidbody;
                Vector3 d = body.position() - built.geometry->starts[i];
                // Height is dropped so that a bike may settle on its wheels; only sliding counts.
                // Both phases measure from the original start, so drift in the first carries into
                // the second.
                d.y = 0.0f;
                EXPECT_LT(d.magnitude(), 0.1f) << "bike " << i << " phase " << phase;
                EXPECT_LT(body.velocity().magnitude(), 0.05f) << "bike " << i << " phase " << phase;
            }
        }
        // The bikes go at once, because the next turn loads another map and spawns its own pair.
        for (PlayerController* bike : bikes) engine::DestroyImmediate(&bike->gameObject());
    }
}

TEST_F(MapScenes, TheRoadSearchAgreesWithEveryTriangleOnEveryMap) {
    // The fixed seed repeats the same queries on every run, so a failure can be reproduced.
    std::mt19937 random(20);
    for (const auto& name : MapSceneNames()) {
        SCOPED_TRACE(name);
        BuiltMap built = BuildMap(name);
        ASSERT_TRUE(built.geometry);
        const MapGeometry& g = *built.geometry;
        engine::MeshPointSearch search(*g.road);
        // Queries reach 40 m to either side and up to 6 m above the centre line, so they fall well
        // off the road as well as over it.
        std::uniform_real_distribution<float> along(0.0f, g.length), across(-40.0f, 40.0f), up(0.0f, 6.0f);
        const auto& rows = g.rows;
        float worst = 0.0f;
        for (int q = 0; q < 300; ++q) {
            float s = along(random);
            // Stops at the first row at or past s, or at the last row. With rows at 0, 2 and 4 m
            // and s = 2.5 it stops at index 2. The offset then uses that row's own right
            // direction, so it turns with the bends.
            std::size_t i = 0;
            while (i + 1 < rows.size() && rows[i].along < s) ++i;
            Vector3 query = rows[i].centre + rows[i].right * across(random) + Vector3::up() * up(random);
            auto fast = search.Closest(query);
            auto full = search.ClosestBruteForce(query);
            ASSERT_TRUE(fast.found);
            // The full search gives the least distance, so the gap shows how far the fast one
            // falls short. Distances are compared, not points, because two points can be equally
            // near.
            worst = std::fmax(worst, std::sqrt(fast.sqrDistance) - std::sqrt(full.sqrDistance));
        }
        // The road's cells are even: the nearest vertex's triangles hold the closest point.
        EXPECT_LT(worst, 1e-3f);
    }
}

}  // namespace
