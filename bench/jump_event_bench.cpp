// The jump event's cost, headless on the test clock and the embedded default:
// - a whole attempt (the event scene's load, the intro, the run-up, the jump, the reward and the
//   way back to the main menu) played by the runner's driver with a perfect tap: the mean cost
//   of one of its frames, as a share of a 60 fps frame (goal < 5 %);
// - the landing marks' frame: while they look for the ground each mark casts one downward ray a
//   frame on the event road, so their frame is one probe per mark; beside it, one physics step of
//   a bike (the ride's own yardstick, the bike-step rig), in the same run.
// Each repetition of the attempt boots a fresh game on a fresh data folder (not timed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/kordavin/HeadlessGame.h"
#include "app/kordavin/JumpAttempt.h"
#include "bench/BenchCollector.h"
#include "bench/HeadlessRun.h"
#include "bench/RideRig.h"
#include "content/scenes/JumpEventScene.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/backend/loader/Loader.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/duel/jumpevent/JumpGroundSearch.h"

namespace {

using bench_rig::BootHeadless;
using bench_rig::RunFolder;
using Wall = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 7;
constexpr double kFrameMicroseconds = 1e6 / 60.0;
// Frames from the event scene's load to the marks standing on the road.
constexpr int kSettleFrames = 240;

void BM_JumpAttemptFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::LogCapture quiet;
        RunFolder folder("kordavin-jump-bench-");
        auto run = BootHeadless(state, folder, kSeed);
        if (!run) return;
        const int first = run->frame();
        const auto start = Wall::now();
        const int status = RunJumpAttempt(run->game(), "easy", JumpQte::Perfect, run->frame(),
                                          run->frame() + kJumpFrames, [](const std::string&) {});
        const double wall = std::chrono::duration<double>(Wall::now() - start).count();
        const int frames = run->frame() - first;
        if (status != 0 || frames <= 0) {
            state.SkipWithError("the attempt did not come back to the main menu");
            return;
        }
        state.SetIterationTime(wall / frames);
        state.counters["frames"] = frames;
    }
}

// The event scene loaded as an attempt loads it, stepped until its marks stand on the road;
// then the probes the marks' ground search casts in one frame, one per crate still to win.
void BM_MarkProbesFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    RunFolder folder("kordavin-jump-bench-");
    auto run = BootHeadless(state, folder, kSeed);
    if (!run) return;
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    if (difficulties.empty()) {
        state.SkipWithError("no difficulty in the configuration");
        return;
    }
    EventLongestJumpController::currentDifficulty = difficulties.front();
    EventLongestJumpController::currentDifficultyId = 0;
    Loader::LoadLevel(content::kJumpEventScene, nullptr, engine::LoadSceneMode::Single, true, 1.0f);
    for (int i = 0; i < kSettleFrames; ++i) run->game().Step();
    auto* marks = engine::FindObjectOfType<JumpEventRewardsMarks>();
    if (!marks || !marks->startJumpPlace) {
        state.SkipWithError("the event road has no marks");
        return;
    }
    const engine::Vector3 lip = marks->startJumpPlace->position();
    const engine::Vector3 ahead = marks->startJumpPlace->forward();
    const auto& distances = EventLongestJumpController::currentDifficulty.distances;
    int hits = 0;
    for (auto _ : state) {
        for (int d : distances) {
            engine::RaycastHit hit;
            hits += engine::Physics::Raycast(lip + ahead * static_cast<float>(d), engine::Vector3::down(),
                                             hit, JumpGroundSearch::kProbeLength, marks->groundLayer);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["probes"] = static_cast<double>(distances.size());
    if (hits == 0) state.SkipWithError("no probe found the ground");
}

void BM_OneBikePhysicsStep(benchmark::State& state) {
    engine::LogCapture quiet;
    bench_rig::RideRig rig(1);
    for (auto _ : state) rig.Step();
    benchmark::DoNotOptimize(rig.Speed());
}

}  // namespace

BENCHMARK(BM_JumpAttemptFrame)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkProbesFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneBikePhysicsStep)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_rig::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto get = [&](const char* name) {
        auto it = collector.microseconds.find(name);
        return it == collector.microseconds.end() ? -1.0 : it->second;
    };
    if (const double frame = get("BM_JumpAttemptFrame/iterations:1/repeats:5/manual_time"); frame >= 0)
        std::printf("\na frame of a jump attempt: %.1f us, %.2f %% of a 60 fps frame (goal < 5 %%)\n", frame,
                    100.0 * frame / kFrameMicroseconds);
    const double probes = get("BM_MarkProbesFrame/repeats:5"), bike = get("BM_OneBikePhysicsStep/repeats:5");
    if (probes >= 0 && bike > 0)
        std::printf(
            "the marks' frame (one probe per mark): %.2f us beside one bike physics step of %.2f us (%.1f "
            "%%), "
            "%.3f %% of a 60 fps frame\n",
            probes, bike, 100.0 * probes / bike, 100.0 * probes / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
