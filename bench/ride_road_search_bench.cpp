// The road search: building one bike's road data (the k-d tree over the road's vertices and
// the vertex-to-triangle index) and one distance query, on the largest generated map and on
// a road of 100,000 vertices; the road data's memory for one bike; and a bike riding the
// largest map with the road behind every maximum-speed reading, against the 20 ms physics
// step (goal: the road's share of a step under 1 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "content/maps/MapLibrary.h"
#include "content/maps/MapScenes.h"
#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/geometry/NearestPointIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/track/BikePathController.h"

namespace {

using engine::Vector3;

constexpr float kStepBudgetMs = 20.0f;

// The largest map's road, built once (the engine finds the resources).
std::shared_ptr<const content::maps::MapGeometry> LargestMap() {
    static std::shared_ptr<const content::maps::MapGeometry> geometry = [] {
        engine::Engine engine(engine::EngineConfig{}, std::make_shared<engine::TestClock>());
        return content::maps::BuildMap("Map_5").geometry;
    }();
    return geometry;
}

// A level grid of 316 x 316 vertices (99,856), cells of 1.5 m.
std::shared_ptr<engine::Mesh> Grid() {
    constexpr int n = 316;
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) v.emplace_back(j * 1.5f, 0.0f, i * 1.5f);
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            int a = i * n + j, b = a + 1, c = a + n, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    return std::make_shared<engine::Mesh>(std::move(v), std::move(t));
}

const engine::Mesh& MeshOf(int which) {
    static std::shared_ptr<engine::Mesh> grid = Grid();
    return which == 0 ? *LargestMap()->road : *grid;
}

// What one bike keeps: its copy of the vertices and triangles, the tree's index and nodes
// (about one node per leaf of 10 points), and the per-vertex triangle lists.
std::size_t RoadDataBytes(const engine::Mesh& mesh) {
    std::size_t v = mesh.vertices().size(), tri = mesh.triangles().size();
    std::size_t tree = v * sizeof(std::uint32_t) + (2 * v / 10 + 1) * 64;
    std::size_t lists = v * sizeof(std::vector<int>) + tri * sizeof(int);
    return v * sizeof(Vector3) + tri * sizeof(int) + tree + lists;
}

void BM_Build(benchmark::State& state) {
    const engine::Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::MeshPointSearch search(mesh);
        benchmark::DoNotOptimize(search);
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertexCount());
    state.counters["road_data_bytes"] = static_cast<double>(RoadDataBytes(mesh));
}

void BM_Query(benchmark::State& state) {
    const engine::Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    engine::MeshPointSearch search(mesh);
    // Points around the mesh's own vertices, up to 30 m off and 5 m above.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, mesh.vertexCount() - 1);
    std::uniform_real_distribution<float> off(-30.0f, 30.0f), up(0.0f, 5.0f);
    std::vector<Vector3> queries;
    for (int i = 0; i < 4096; ++i)
        queries.push_back(mesh.vertices()[static_cast<std::size_t>(pick(random))] +
                          Vector3(off(random), up(random), off(random)));
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = search.Closest(queries[i++ & 4095]);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_Build)
    ->Name("RoadSearchBuild")
    ->ArgName("largest_map_or_100k")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query)
    ->Name("RoadSearchQuery")
    ->ArgName("largest_map_or_100k")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A bike pedalling down the largest map with the road search on: the whole frame's cost,
// the maximum-speed readings each physics step, and what the road's queries add.
void BM_RideOnLargestMap(benchmark::State& state) {
    engine::Engine engine(engine::EngineConfig{}, std::make_shared<engine::TestClock>());
    auto profile = std::make_shared<PrefsData>();
    for (int type = 0; type <= static_cast<int>(PartType::crankset); ++type) {
        BikeParts entry;
        entry.partType = static_cast<PartType>(type);
        entry.partLevels = {1};
        profile->bikeParts.push_back(entry);
    }
    QEL::Firebase::Prefs::data = profile;
    content::RegisterPrefabs();
    content::maps::RegisterMapScenes();
    engine::SceneManager::LoadScene("Map_5");
    engine.RunFrames(1);
    auto geometry = LargestMap();
    PlayerController& bike = content::SpawnBike(geometry->starts[0], geometry->startRotation);
    bike.bicycleCode->SetEnabled(true);
    // Past the start delay, so that every reading searches the road.
    engine.RunFrames(70);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    const auto reads0 = bike.counters.maxSpeedReads;
    const auto steps0 = world.stepCount();
    for (auto _ : state) {
        bike.input->Vertical = 0.9f;
        engine.RunFrames(1);
    }
    const double steps = static_cast<double>(world.stepCount() - steps0);
    const double readsPerStep =
        steps > 0 ? static_cast<double>(bike.counters.maxSpeedReads - reads0) / steps : 0.0;
    // One query's cost, measured apart on the same road.
    engine::MeshPointSearch search(*geometry->road);
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kQueries = 20000;
    const Vector3 at = bike.playerRigidbody->position();
    for (int i = 0; i < kQueries; ++i)
        benchmark::DoNotOptimize(search.Closest(at + Vector3(0.001f * i, 0, 0)));
    const double queryMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kQueries;
    state.counters["reads_per_step"] = readsPerStep;
    state.counters["road_share_of_step_pct"] = readsPerStep * queryMs / kStepBudgetMs * 100.0;
}

BENCHMARK(BM_RideOnLargestMap)->Name("RideFrameOnLargestMap")->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
