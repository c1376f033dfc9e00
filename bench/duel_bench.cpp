// The runner's whole duel road (`kordavin --duel` on the embedded default), silent, on the test
// clock: how many seconds of the game one second of this machine plays, and the memory the road
// keeps. Each repetition boots a fresh game on a fresh data folder and signs in as a guest
// (not timed), then the runner's road runs from the main menu's championships button to the
// main menu again. The figures are simulated seconds per wall second for the whole road and
// for the race alone (GameStarted to GameFinished), and the peak resident memory after the
// first duel and after the tenth.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/kordavin/DuelMode.h"
#include "app/kordavin/HeadlessGame.h"
#include "bench/HeadlessRun.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/duel/match/NetworkClientActions.h"

namespace {

using bench_rig::BootHeadless;
using bench_rig::RunFolder;
using Wall = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 7;
constexpr int kMemoryDuels = 10;

struct Stretch {
    double simulated = 0.0;
    double wall = 0.0;
    double Ratio() const { return wall > 0.0 ? simulated / wall : 0.0; }
};

// Times a stretch of the game against the machine's clock.
class StretchClock {
public:
    void Start() {
        wall_ = Wall::now();
        simulated_ = engine::Time::realtimeSinceStartup();
    }
    Stretch Stop() const {
        return {engine::Time::realtimeSinceStartup() - simulated_,
                std::chrono::duration<double>(Wall::now() - wall_).count()};
    }

private:
    Wall::time_point wall_;
    double simulated_ = 0.0;
};

// One duel from the main menu back to it; false when it did not get there.
bool OneDuel(HeadlessGame& run) {
    RunnerMode mode;
    mode.name = "--duel";
    NewBackendCalls noCalls = [] { return std::vector<SeenCall>{}; };
    return RunDuel(run.game(), mode, run.frame(), run.frame() + kDuelFrames, noCalls,
                   [](const std::string&) {}) == 0;
}

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_DuelRoad(benchmark::State& state) {
    for (auto _ : state) {
        // Silent: the game's log lines are kept, not printed.
        engine::LogCapture quiet;
        RunFolder folder("kordavin-duel-bench-");
        auto run = BootHeadless(state, folder, kSeed);
        if (!run) return;
        StretchClock raceClock;
        std::optional<Stretch> race;
        auto states = NetworkClientActions::OnGameStateChanged().Subscribe([&](GameState s) {
            if (s == GameState::GameStarted) raceClock.Start();
            if (s == GameState::GameFinished && !race) race = raceClock.Stop();
        });
        StretchClock wholeClock;
        wholeClock.Start();
        const bool back = OneDuel(*run);
        const Stretch whole = wholeClock.Stop();
        if (!back || !race) {
            state.SkipWithError("the duel did not come back to the main menu");
            return;
        }
        state.SetIterationTime(whole.wall);
        state.counters["whole_sim_s"] = whole.simulated;
        state.counters["whole_sim_s_per_wall_s"] = whole.Ratio();
        state.counters["race_sim_s"] = race->simulated;
        state.counters["race_sim_s_per_wall_s"] = race->Ratio();
    }
}

void BM_DuelRoadMemory(benchmark::State& state) {
    for (auto _ : state) {
        engine::LogCapture quiet;
        RunFolder folder("kordavin-duel-bench-");
        auto run = BootHeadless(state, folder, kSeed);
        if (!run) return;
        long afterFirst = 0;
        for (int n = 1; n <= kMemoryDuels; ++n) {
            if (!OneDuel(*run)) {
                state.SkipWithError("a duel did not come back to the main menu");
                return;
            }
            if (n == 1) afterFirst = PeakResidentKilobytes();
        }
        state.counters["peak_rss_mb_after_1"] = static_cast<double>(afterFirst) / 1024.0;
        state.counters["peak_rss_mb_after_10"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
    }
}

}  // namespace

BENCHMARK(BM_DuelRoad)
    ->Name("DuelRoad")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_DuelRoadMemory)->Name("DuelRoadMemory")->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
