// Round trips of callable calls through the local backend with an immediate reply:
// the call, the backend's answer, the worker's read of the reply, the hand-over to the
// main thread, a success event and the callback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/Replies.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "sdk/backend/Functions.h"
#include "sdk/localbackend/LocalBackend.h"
#include "server/GameServer.h"

namespace {

using QEL::Firebase::Core::CallSteps;
using QEL::Firebase::Core::FbFunctions;
namespace Replies = QEL::Firebase::Core::Replies;

constexpr int kCalls = 10'000;
const std::string kReply = R"({"hard":20.0,"soft":600.0,"userJumpEventAttempts":0})";

// An ad reward claim: a plain-text payload, a mapped Currency reply, the hub's currency
// event (the local mirror writes the profile) and the caller's callback.
template <class Workers>
void RoundTrips(benchmark::State& state, std::shared_ptr<Workers> workers) {
    engine::EngineConfig config;
    engine::Engine game(config, std::make_shared<engine::TestClock>());
    auto backend = std::make_shared<sdk::backend::LocalBackend>();
    backend->Attach(game);
    backend->On("AddRewardFromAd").Reply(kReply);
    sdk::backend::Functions::SetDefaultInstance(
        std::make_shared<sdk::backend::FunctionsClient>(backend, workers));
    FbFunctions::Init();
    QEL::Firebase::FbManager::Instance();
    QEL::Firebase::Prefs::data = std::make_shared<PrefsData>();

    for (auto _ : state) {
        std::atomic<int> delivered{0};
        for (int i = 0; i < kCalls; ++i) {
            CallSteps<Currency> steps;
            steps.function = "AddRewardFromAd";
            steps.payload = "ca-app-pub-rewarded";
            steps.parse = Replies::Mapped<Currency>;
            steps.successEvent = [](const Currency& c) { FbClientActions::OnUpdateCurrencySuccess.Raise(c); };
            steps.onSuccess = [&delivered](const Currency&) { ++delivered; };
            FbFunctions::Run(std::move(steps));
        }
        while (delivered.load() < kCalls) {
            game.Step();
            if constexpr (std::is_same_v<Workers, engine::ManualExecutor>) workers->RunAll();
        }
        backend->ClearCalls();
    }
    benchmark::DoNotOptimize(QEL::Firebase::Prefs::data->soft);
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
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(Replies::Mapped<Currency>(kReply));
    }
    state.counters["us_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCalls * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Parse10k)->Unit(benchmark::kMillisecond);

// ---- a jump-event landing: the canned reply beside the local game server's answer

// Landings per fresh profile: the easy difficulty's four crates, farthest first.
constexpr int kLandingsPerProfile = 4;
constexpr int kLandings = 1'000;

// A store of its own in the temporary folder, removed at the end.
struct BenchFolder {
    BenchFolder() {
        path = std::filesystem::temp_directory_path() / ("kordavin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The landing as the jump ride makes it: the request with the difficulties, the mapped reply
// with a whole profile, which the callback installs. With `server` the local game server
// answers from its store (crate choice, draws, grant, one transaction); without, the shipped
// canned reply. Every four landings the profile starts again with no crate received,
// outside the timing.
void Landings(benchmark::State& state, bool server) {
    engine::EngineConfig config;
    engine::Engine game(config, std::make_shared<engine::TestClock>());
    auto backend = std::make_shared<sdk::backend::LocalBackend>();
    backend->Attach(game);
    auto workers = std::make_shared<engine::ManualExecutor>();
    sdk::backend::Functions::SetDefaultInstance(
        std::make_shared<sdk::backend::FunctionsClient>(backend, workers));
    FbFunctions::Init();
    QEL::Firebase::Prefs::data = std::make_shared<PrefsData>();

    BenchFolder folder;
    std::shared_ptr<server::GameServer> gameServer;
    PrefsData fresh;
    if (server) {
        std::string error;
        gameServer = server::GameServer::Open(folder.path, 7u, error);
        if (!gameServer) {
            state.SkipWithError(("the game server cannot open: " + error).c_str());
            return;
        }
        gameServer->Install(*backend);
        fresh = *gameServer->Profile();
    }

    for (auto _ : state) {
        std::atomic<int> delivered{0};
        for (int done = 0; done < kLandings; done += kLandingsPerProfile) {
            state.PauseTiming();
            std::string error;
            if (gameServer) gameServer->PutProfile(fresh, error);
            state.ResumeTiming();
            for (int i = 0; i < kLandingsPerProfile; ++i) {
                FbFunctions::PlayerLandedInJumpEvent(
                    90.0f - 20.0f * static_cast<float>(i), 0,
                    [&delivered](const EventRewardReturnData& reply) {
                        QEL::Firebase::Prefs::data = reply.userData;
                        ++delivered;
                    },
                    [&delivered](const std::string&) { ++delivered; });
            }
            while (delivered.load() < done + kLandingsPerProfile) {
                game.Step();
                workers->RunAll();
            }
        }
        backend->ClearCalls();
    }
    benchmark::DoNotOptimize(QEL::Firebase::Prefs::data->soft);
    state.SetItemsProcessed(state.iterations() * kLandings);
    state.counters["us_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLandings * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Landing1k_CannedReply(benchmark::State& state) { Landings(state, false); }
BENCHMARK(BM_Landing1k_CannedReply)->Unit(benchmark::kMillisecond);

// Goal: under twice the canned round trip.
void BM_Landing1k_LocalServer(benchmark::State& state) { Landings(state, true); }
BENCHMARK(BM_Landing1k_LocalServer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
