// The main menu per frame against the engine's empty frame in the same run: the menu at rest
// (goal: under 0.05 % of a 60 fps frame, what the duel road's 2,000x goal leaves), and a frame
// in the middle of a 30-item reward burst into the top bar (goal: under 0.5 %). Medians with
// --benchmark_repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/BenchCollector.h"
#include "content/scenes/MainMenuPaths.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFind.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/menus/framework/FxItem.h"
#include "game/menus/framework/FxSpawner.h"

namespace {

constexpr double kFrameMicroseconds = 1e6 / 60.0;
constexpr int kBurstItems = 30;

// The shipped main menu with a profile, settled.
struct MainMenuRig {
    MainMenuRig() : engine({}, std::make_shared<engine::TestClock>()) {
        auto profile = std::make_shared<PrefsData>();
        profile->soft = 500.0f;
        profile->hard = 20.0f;
        QEL::Firebase::Prefs::Init(profile);
        content::RegisterScenes();
        content::CreateMenuController();
        engine::SceneManager::LoadScene("MainMenu");
        engine.RunFrames(120);
    }
    engine::Engine engine;
};

void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    e.Step();
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameAtRest(benchmark::State& state) {
    MainMenuRig rig;
    for (auto _ : state) rig.engine.Step();
}
BENCHMARK(BM_MainMenuFrameAtRest)->Unit(benchmark::kMicrosecond);

// A burst of 30 coins released over a second and flying into the top bar; a new burst starts
// whenever the last one's items have all arrived, so every measured frame has items in flight.
void BM_MainMenuFrameIn30ItemBurst(benchmark::State& state) {
    MainMenuRig rig;
    auto* spawner = engine::FindByPath(content::mainmenu::kSoftFx)->GetComponent<FxSpawner>();
    const auto flying = [spawner] {
        for (const auto& item : spawner->fxItems)
            if (item && item->isActive) return true;
        return false;
    };
    spawner->Spawn(nullptr, kBurstItems);
    rig.engine.RunFrames(10);
    for (auto _ : state) {
        if (!flying()) {
            state.PauseTiming();
            spawner->Spawn(nullptr, kBurstItems);
            rig.engine.RunFrames(10);
            state.ResumeTiming();
        }
        rig.engine.Step();
    }
    state.counters["items_pooled"] = static_cast<double>(spawner->fxItems.size());
}
BENCHMARK(BM_MainMenuFrameIn30ItemBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_rig::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto get = [&](const char* name) {
        auto it = collector.microseconds.find(name);
        return it == collector.microseconds.end() ? -1.0 : it->second;
    };
    const double empty = get("BM_EmptyEngineFrame");
    const auto report = [&](const char* name, const char* what, double goalPercent) {
        const double frame = get(name);
        if (empty < 0 || frame < 0) return;
        const double extra = frame - empty;
        std::printf("%s: %.3f us over an empty frame's %.3f us, %.4f %% of a 60 fps frame (goal < %.2f %%)\n",
                    what, extra, empty, 100.0 * extra / kFrameMicroseconds, goalPercent);
    };
    std::printf("\n");
    report("BM_MainMenuFrameAtRest", "a main-menu frame at rest", 0.05);
    report("BM_MainMenuFrameIn30ItemBurst", "a main-menu frame in a 30-item burst", 0.5);
    benchmark::Shutdown();
    return 0;
}
