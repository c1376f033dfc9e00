// Round trips of callable calls through the local backend with an immediate reply:
// the call, the backend's answer, the worker's read of the reply, the hand-over to the
// main thread, a success event and the callback.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/backend/FbFunctions.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"

namespace {

using QEL::Firebase::Core::CallSteps;
using QEL::Firebase::Core::FbFunctions;
using QEL::Firebase::Core::ParsedReply;

constexpr int kCalls = 10'000;
const std::string kReply = R"({"hard":20.0,"soft":600.0,"userJumpEventAttempts":0})";

struct Currency {
    float hard = 0;
    float soft = 0;
    int userJumpEventAttempts = 0;
};

ParsedReply<std::shared_ptr<Currency>> ReadCurrency(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return ParsedReply<std::shared_ptr<Currency>>::Fail("not an object");
    auto c = std::make_shared<Currency>();
    c->hard = j.value("hard", 0.0f);
    c->soft = j.value("soft", 0.0f);
    c->userJumpEventAttempts = j.value("userJumpEventAttempts", 0);
    return ParsedReply<std::shared_ptr<Currency>>::Ok(std::move(c));
}

engine::Event<const std::shared_ptr<Currency>&> onUpdateCurrency;

template <class Workers>
void RoundTrips(benchmark::State& state, std::shared_ptr<Workers> workers) {
    engine::Engine game({}, std::make_shared<engine::TestClock>());
    auto backend = std::make_shared<sdk::backend::LocalBackend>();
    backend->Attach(game);
    backend->On("AddRewardFromAd").Reply(kReply);
    sdk::backend::Functions::SetDefaultInstance(
        std::make_shared<sdk::backend::FunctionsClient>(backend, workers));
    FbFunctions::Init();
    float seen = 0;
    auto listener = onUpdateCurrency.Subscribe([&](const std::shared_ptr<Currency>& c) { seen += c->soft; });

    for (auto _ : state) {
        std::atomic<int> delivered{0};
        for (int i = 0; i < kCalls; ++i) {
            CallSteps<std::shared_ptr<Currency>> steps;
            steps.function = "AddRewardFromAd";
            steps.payload = "ca-app-pub-rewarded";
            steps.parse = ReadCurrency;
            steps.successEvent = [](const std::shared_ptr<Currency>& c) { onUpdateCurrency.Raise(c); };
            steps.onSuccess = [&delivered](const std::shared_ptr<Currency>&) { ++delivered; };
            FbFunctions::Run(std::move(steps));
        }
        while (delivered.load() < kCalls) {
            game.Step();
            if constexpr (std::is_same_v<Workers, engine::ManualExecutor>) workers->RunAll();
        }
        backend->ClearCalls();
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.counters["us_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCalls * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Worker side run on the main thread, one batch at a time: the pipeline's own cost.
void BM_RoundTrip10k_ManualWorkers(benchmark::State& state) {
    RoundTrips(state, std::make_shared<engine::ManualExecutor>());
}
BENCHMARK(BM_RoundTrip10k_ManualWorkers)->Unit(benchmark::kMillisecond);

// The game's set-up: two worker threads.
void BM_RoundTrip10k_ThreadPool(benchmark::State& state) {
    RoundTrips(state, std::make_shared<engine::ThreadPoolExecutor>(2));
}
BENCHMARK(BM_RoundTrip10k_ThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime();

// The JSON read alone, to subtract from the round trip.
void BM_Parse10k(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(ReadCurrency(kReply));
    }
    state.counters["us_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCalls * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Parse10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
