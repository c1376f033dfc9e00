// The runner's duel from the accept to the finish (`kordavin --duel` on the embedded default),
// silent, on the test clock: how many seconds of the game one second of this machine plays.
// Each repetition boots a fresh game on a fresh data folder, signs in as a guest and lets the
// runner's duel road run; only its stretch from WaitForPlayersToLoadGame (the accept) to
// GameFinished is timed. The figure is simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/kordavin/AdHostRun.h"
#include "app/kordavin/DuelMode.h"
#include "app/kordavin/EmbeddedBackend.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/backend/loader/LoginPopup.h"
#include "game/duel/match/NetworkClientActions.h"

namespace {

using Wall = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 7;
constexpr int kBootFrames = 3000;
constexpr const char* kGuestButton = "LoginPopup/Panel/GuestButton";

// A data folder of its own for one run, removed afterwards.
struct RunFolder {
    std::filesystem::path path;
    RunFolder() {
        path = std::filesystem::temp_directory_path() /
               ("kordavin-duel-bench-" + std::to_string(Wall::now().time_since_epoch().count()));
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Stretch {
    double simulated = 0.0;
    double wall = 0.0;
};

// One whole run; the stretch from the accept to the finish, or none when it did not come.
std::optional<Stretch> OneDuel() {
    // Silent: the game's log lines are kept, not printed.
    engine::LogCapture quiet;
    RunFolder folder;
    engine::EngineConfig config;
    config.persistentDataPath = folder.path;
    config.randomSeed = kSeed;
    engine::Engine game(config, std::make_shared<engine::TestClock>());
    content::RegisterScenes();
    content::maps::RegisterMapScenes();
    AdHostRun adHost;
    if (std::string why; !adHost.Start(AdHostOptions{}, &why)) return std::nullopt;
    game.GetSystem<TransferPacer>().SetHost(adHost.host());
    std::string error;
    auto embedded = EmbeddedBackend::Open(game, folder.path, kSeed, {}, error);
    if (!embedded) return std::nullopt;

    engine::SceneManager::LoadScene("Loader_Online");
    bool pressed = false;
    for (int i = 0; i < kBootFrames && !Loader::firstSceneLoaded(); ++i) {
        game.Step();
        auto* popup = engine::FindObjectOfType<LoginPopup>(true);
        if (!pressed && popup && popup->isShown()) pressed = static_cast<bool>(engine::Press(kGuestButton));
    }
    if (!Loader::firstSceneLoaded()) return std::nullopt;

    std::optional<Wall::time_point> acceptedAt;
    double acceptedSim = 0.0;
    std::optional<Stretch> stretch;
    auto states = NetworkClientActions::OnGameStateChanged().Subscribe([&](GameState s) {
        if (s == GameState::WaitForPlayersToLoadGame && !acceptedAt) {
            acceptedAt = Wall::now();
            acceptedSim = engine::Time::realtimeSinceStartup();
        }
        if (s == GameState::GameFinished && acceptedAt && !stretch) {
            stretch = Stretch{engine::Time::realtimeSinceStartup() - acceptedSim,
                              std::chrono::duration<double>(Wall::now() - *acceptedAt).count()};
        }
    });
    int frame = 0;
    RunnerMode mode;
    mode.name = "--duel";
    NewBackendCalls noCalls = [] { return std::vector<SeenCall>{}; };
    RunDuel(game, mode, frame, kDuelFrames, noCalls, [](const std::string&) {});
    embedded->Drain(game);
    game.Quit();
    return stretch;
}

void BM_DuelFromAcceptToFinish(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<Stretch> run = OneDuel();
        if (!run || run->wall <= 0.0) {
            state.SkipWithError("the duel did not reach its finish");
            return;
        }
        state.SetIterationTime(run->wall);
        state.counters["simulated_s"] = run->simulated;
        state.counters["sim_s_per_wall_s"] = run->simulated / run->wall;
    }
}

}  // namespace

BENCHMARK(BM_DuelFromAcceptToFinish)
    ->Name("DuelFromAcceptToFinish")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
