// The ad library's cost in a frame: the settled manager's frame against an empty frame, and
// the module's per-frame drain of 1,000 network callbacks queued from four threads. Prints
// each against its share of a 60 fps frame (16.67 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchCollector.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/BlockingQueue.h"
#include "sdk/android/ConnectivityPlugin.h"

namespace {

constexpr double kFrameMicroseconds = 1e6 / 60.0;

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    e.Step();
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The manager started and settled (offline: the built-in age configuration at once, the
// gate off), as it runs through every later frame of the game.
void BM_FrameWithAdManager(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    sdk::android::ConnectivityPlugin::SetConnected(false);
    MyAdManager* ads = MyAdManager::Instance();
    ads->Init();
    e.RunUntil([&] { return ads->stage() == MyAdManager::Stage::NoModule; }, 600);
    if (ads->stage() != MyAdManager::Stage::NoModule) state.SkipWithError("the manager did not settle");
    e.RunFrames(5);
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameWithAdManager)->Unit(benchmark::kMicrosecond);

// Four threads queue 250 actions each, then one frame's drain takes and runs all 1,000.
void BM_Drain1000ActionsFromFourThreads(benchmark::State& state) {
    QEL::Networking::BlockingQueue<std::function<void()>> queue;
    long ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::thread> producers;
        for (int t = 0; t < 4; ++t)
            producers.emplace_back([&queue, &ran] {
                for (int i = 0; i < 250; ++i) queue.Enqueue([&ran] { ++ran; });
            });
        for (auto& p : producers) p.join();
        state.ResumeTiming();
        while (auto action = queue.DequeueNonBlocking()) (*action)();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Drain1000ActionsFromFourThreads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_rig::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto get = [&](const char* name) {
        auto it = collector.microseconds.find(name);
        return it == collector.microseconds.end() ? -1.0 : it->second;
    };
    const double empty = get("BM_EmptyFrame"), withAds = get("BM_FrameWithAdManager");
    if (empty >= 0 && withAds >= 0) {
        const double extra = withAds - empty;
        std::printf(
            "\nthe manager's frame: %.3f us over an empty frame's %.3f us, %.4f %% of a 60 fps frame (goal < "
            "0.1 %%)\n",
            extra, empty, 100.0 * extra / kFrameMicroseconds);
    }
    if (const double drain = get("BM_Drain1000ActionsFromFourThreads"); drain >= 0)
        std::printf("draining 1,000 actions: %.2f us, %.3f %% of a 60 fps frame (goal < 2 %%)\n", drain,
                    100.0 * drain / kFrameMicroseconds);
    benchmark::Shutdown();
    return 0;
}
