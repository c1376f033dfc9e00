// The ad library's cost in a frame: the settled manager's frame against an empty frame, the
// frame while the module ticks and the request worker polls, the second network's module and
// its stand-in's frame, 1,000 network callbacks from four
// threads drained and relayed to the manager in one frame, the bare queue's drain, choosing the
// sub-configuration in a large configuration and the counter handler's frame step; and a
// lasting counter's flushed save beside a plain save of the preferences. Prints each against
// its share of a 60 fps frame (16.67 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchCollector.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AdConfigHandler.h"
#include "game/ads/mediation/AdMobManager.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/BlockingQueue.h"
#include "game/ads/mediation/IronSourceManager.h"
#include "game/ads/mediation/ModuleManager.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/ads/AdNetwork.h"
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
    e.RunUntil([&] { return ads->stage() == MyAdManager::Stage::ModuleReady; }, 600);
    if (ads->stage() != MyAdManager::Stage::ModuleReady) state.SkipWithError("the manager did not settle");
    e.RunFrames(5);
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameWithAdManager)->Unit(benchmark::kMicrosecond);

// The same manager while the network keeps its requests waiting and then fills none: every
// frame the module drains its queue and ticks its units, and the queue's worker polls the
// request it works on (each load answers "no fill" after 2.5 s, retried 10 s later).
void BM_FrameWithModuleAndWorkerPolling(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    sdk::android::ConnectivityPlugin::SetConnected(false);
    sdk::ads::AdNetwork::Current().SetLoad(sdk::ads::LoadScript{sdk::ads::LoadOutcome::NoFill, 150});
    MyAdManager* ads = MyAdManager::Instance();
    ads->Init();
    e.RunUntil([&] { return ads->stage() == MyAdManager::Stage::ModuleReady; }, 600);
    if (ads->stage() != MyAdManager::Stage::ModuleReady) state.SkipWithError("the manager did not settle");
    e.RunFrames(5);
    long polled = 0;
    for (auto _ : state) {
        e.Step();
        polled += ads->requestingAdsNow() ? 1 : 0;
    }
    state.counters["worker_busy_share"] =
        static_cast<double>(polled) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithModuleAndWorkerPolling)->Unit(benchmark::kMicrosecond);

// The second network's module started on its stand-in, the core's part of a frame done by
// hand: its per-frame step and the polls of the interstitial and the five rewarded slots. The
// network holds its ads, so nothing more is asked of it.
void BM_FrameWithSecondNetwork(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    QEL::ProjectPluginParameters::ParameterManager::SetOverride(
        QEL::Ads::Internal::IronSourceManager::kAppKeyParameter, "bench-key");
    QEL::Ads::Internal::IronSourceManager module;
    module.Init("", "", "", {}, "");
    module.FetchInterstitial();
    e.RunFrames(5);
    if (!module.IsInterstitialLoaded() || !module.IsRewardedVideoLoaded(1))
        state.SkipWithError("the second network holds no ads");
    int loaded = 0;
    for (auto _ : state) {
        e.Step();
        module.Tick();
        loaded += module.IsInterstitialLoaded() ? 1 : 0;
        for (int slot = 1; slot <= 5; ++slot) loaded += module.IsRewardedVideoLoaded(slot) ? 1 : 0;
    }
    benchmark::DoNotOptimize(loaded);
}
BENCHMARK(BM_FrameWithSecondNetwork)->Unit(benchmark::kMicrosecond);

// Four threads each hand the module's rewarded units 250 loaded ads, as the network's
// callbacks would; one frame's Tick then drains the 1,000 actions and relays each through the
// listener and the hub to the manager's own event.
void BM_Relay1000CallbacksFromFourThreads(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    sdk::android::ConnectivityPlugin::SetConnected(false);
    MyAdManager* ads = MyAdManager::Instance();
    ads->Init();
    e.RunUntil([&] { return ads->stage() == MyAdManager::Stage::ModuleReady; }, 600);
    auto module = std::dynamic_pointer_cast<QEL::Ads::Internal::AdMobManager>(
        QEL::Ads::Internal::ModuleManager::adSetter());
    if (!module) {
        state.SkipWithError("the first network's module is not up");
        return;
    }
    e.RunFrames(60 * 30);
    long relayed = 0;
    auto heard =
        MyAdManager::Events().RewardedVideoReceivedEvent.Subscribe([&](const std::string&) { ++relayed; });
    const auto units = module->rewardedVideo();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::thread> callbacks;
        for (int t = 0; t < 4; ++t)
            callbacks.emplace_back([&units, t] {
                const auto& unit = units[static_cast<std::size_t>(t) % units.size()];
                for (int i = 0; i < 250; ++i)
                    unit->OnAdLoadFinished(std::make_shared<sdk::ads::RewardedAd>(unit->id()), nullptr);
            });
        for (auto& c : callbacks) c.join();
        state.ResumeTiming();
        module->Tick();
    }
    if (relayed != state.iterations() * 1000) state.SkipWithError("not every callback was relayed");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Relay1000CallbacksFromFourThreads)->Unit(benchmark::kMicrosecond);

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

using QEL::Ads::Internal::AdConfig;
using QEL::Ads::Internal::AdConfigHandler;

engine::EngineConfig BenchConfig() {
    engine::EngineConfig config;
    config.persistentDataPath = std::filesystem::temp_directory_path() / "kordavin-ads-bench";
    return config;
}

// 10 groups of 10 sub-configurations of 10 counters each. Only the last group fits the
// locale, and in it only the last sub-configuration's conditions hold, so a choice reads
// every group's entries and tests every sub-configuration of the last.
AdConfig LargeConfig() {
    AdConfig config;
    for (int g = 0; g < 10; ++g) {
        QEL::Ads::Internal::CountryGroup group;
        group.countries = {g == 9 ? "en-GB" : "x" + std::to_string(g) + "-Y" + std::to_string(g)};
        for (int s = 0; s < 10; ++s) {
            QEL::Ads::Internal::SubConfig sub;
            sub.requiredCounters.push_back({"session", s == 9 ? 1 : 1000, ">="});
            sub.showTriggers = {"trigger_interstitial"};
            for (int c = 0; c < 10; ++c) {
                QEL::Ads::Internal::Counter counter;
                counter.name = "counter_" + std::to_string(c);
                counter.triggers = {"counter_gameplay"};
                counter.firstCounter = 3;
                counter.counter = 2;
                sub.counters.push_back(counter);
            }
            group.subconfigs.push_back(sub);
        }
        config.countryGroups.push_back(group);
    }
    return config;
}

// The handler as the manager leaves it: counters loaded, the run counted, the first scene in.
AdConfigHandler& StartedHandler() {
    QEL::Ads::AdParameters::current.isConnected = [] { return false; };
    engine::Preferences::DeleteAll();
    AdConfigHandler* handler = AdConfigHandler::Create(engine::GameObject::Create("AdManager"));
    handler->config = LargeConfig();
    handler->currentLocale = "en-GB";
    handler->RefreshSubConfig();
    handler->LoadAdPrefs();
    handler->IncrementSessionCounter();
    return *handler;
}

void BM_RefreshSubConfig10x10x10(benchmark::State& state) {
    engine::Engine e(BenchConfig(), std::make_shared<engine::TestClock>());
    AdConfigHandler& handler = StartedHandler();
    if (handler.CurrentSubConfigName() != "subconfig 10")
        state.SkipWithError("the last sub-configuration is not chosen");
    for (auto _ : state) handler.RefreshSubConfig();
}
BENCHMARK(BM_RefreshSubConfig10x10x10)->Unit(benchmark::kMicrosecond);

// Every frame of a run after its first scene (a save and a new choice every 60 s included).
void BM_FrameWithCounterHandler(benchmark::State& state) {
    engine::Engine e(BenchConfig(), std::make_shared<engine::TestClock>());
    AdConfigHandler& handler = StartedHandler();
    handler.firstSceneLoaded = true;
    e.RunFrames(5);
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameWithCounterHandler)->Unit(benchmark::kMicrosecond);

// A trigger that raises a lasting counter writes the counters and flushes the store.
void BM_LastingCounterFlushedSave(benchmark::State& state) {
    engine::Engine e(BenchConfig(), std::make_shared<engine::TestClock>());
    AdConfigHandler& handler = StartedHandler();
    for (auto _ : state) handler.IncrementCountersForTrigger("counter_gameplay", 1);
}
BENCHMARK(BM_LastingCounterFlushedSave)->Unit(benchmark::kMicrosecond);

void BM_PreferencesSave(benchmark::State& state) {
    engine::Engine e(BenchConfig(), std::make_shared<engine::TestClock>());
    StartedHandler();
    int i = 0;
    for (auto _ : state) {
        engine::Preferences::SetInt("bench", ++i);
        engine::Preferences::Save();
    }
}
BENCHMARK(BM_PreferencesSave)->Unit(benchmark::kMicrosecond);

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
    if (const double polling = get("BM_FrameWithModuleAndWorkerPolling"); polling >= 0 && empty >= 0)
        std::printf(
            "a frame with the module ticking and the worker polling: %.3f us over an empty frame, %.4f %% of "
            "a "
            "60 fps frame (goal < 0.1 %%)\n",
            polling - empty, 100.0 * (polling - empty) / kFrameMicroseconds);
    if (const double second = get("BM_FrameWithSecondNetwork"); second >= 0 && empty >= 0)
        std::printf(
            "a frame with the second network's module and its stand-in: %.3f us over an empty frame, %.4f %% "
            "of a 60 fps frame (goal < 0.1 %%)\n",
            second - empty, 100.0 * (second - empty) / kFrameMicroseconds);
    if (const double relay = get("BM_Relay1000CallbacksFromFourThreads"); relay >= 0)
        std::printf(
            "1,000 callbacks from four threads drained and relayed in one frame: %.2f us, %.3f %% of a 60 "
            "fps "
            "frame (goal < 5 %%)\n",
            relay, 100.0 * relay / kFrameMicroseconds);
    if (const double drain = get("BM_Drain1000ActionsFromFourThreads"); drain >= 0)
        std::printf("draining 1,000 actions: %.2f us, %.3f %% of a 60 fps frame (goal < 2 %%)\n", drain,
                    100.0 * drain / kFrameMicroseconds);
    if (const double refresh = get("BM_RefreshSubConfig10x10x10"); refresh >= 0)
        std::printf("choosing among 10 x 10 x 10: %.3f us, %.4f %% of a 60 fps frame (goal < 0.5 %%)\n",
                    refresh, 100.0 * refresh / kFrameMicroseconds);
    if (const double step = get("BM_FrameWithCounterHandler"); step >= 0 && empty >= 0)
        std::printf(
            "the counter handler's frame step: %.3f us over an empty frame, %.4f %% of a 60 fps frame (goal "
            "< "
            "0.05 %%)\n",
            step - empty, 100.0 * (step - empty) / kFrameMicroseconds);
    const double counterSave = get("BM_LastingCounterFlushedSave"), plainSave = get("BM_PreferencesSave");
    if (counterSave >= 0 && plainSave >= 0)
        std::printf(
            "a lasting counter's flushed save: %.2f us beside a plain Preferences::Save of %.2f us (x "
            "%.2f)\n",
            counterSave, plainSave, counterSave / plainSave);
    std::error_code ec;
    std::filesystem::remove_all(BenchConfig().persistentDataPath, ec);
    benchmark::Shutdown();
    return 0;
}
