#include "app/kordavin/DuelMode.h"

#include <charconv>
#include <optional>
#include <set>

#include "app/kordavin/DuelCardsReport.h"
#include "app/kordavin/DuelScreensStandIn.h"
#include "app/kordavin/RideDriver.h"
#include "app/kordavin/RideHands.h"
#include "app/kordavin/RideMode.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/format/NumberFormat.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/controls/ControlsScheme.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/track/CurrentSpline.h"

namespace {

// How long the run waits for the opponent once the player has finished.
constexpr int kOpponentFrames = 60 * 60;
// How long the run waits for the menu once the duel was left.
constexpr int kMenuFrames = 5 * 60;

const char* StateName(GameState s) {
    switch (s) {
        case GameState::WaitForPlayersToJoin:
            return "WaitForPlayersToJoin";
        case GameState::WaitForPlayersToAccept:
            return "WaitForPlayersToAccept";
        case GameState::WaitForPlayersToLoadGame:
            return "WaitForPlayersToLoadGame";
        case GameState::BeforeStartCountdown:
            return "BeforeStartCountdown";
        case GameState::GameStarted:
            return "GameStarted";
        case GameState::GameFinished:
            return "GameFinished";
    }
    return "?";
}

std::string F(float v) { return engine::NumberFormat::Fixed(v, 2); }

// What the duel shows frame by frame: the calls made, the bikes spawned, the hands once the
// own bike stands on the course.
class DuelWatch {
public:
    DuelWatch(const NewBackendCalls& calls, const std::function<void(const std::string&)>& say)
        : calls_(calls), say_(say) {}

    void AfterFrame(OnlineGameController& duel) {
        for (const std::string& name : calls_()) say_("backend call: " + name);
        for (auto& [id, handle] : duel.networkPlayers) {
            const NetworkIdentity* bike = handle.Get();
            if (!bike || !spawned_.insert(id).second) continue;
            const PlayerData* record = bike->playerData.Get();
            say_("spawned " + std::string(bike->IsControlling() ? "own bike " : "opponent ") + id +
                 " on start " + std::to_string(record ? record->info.spawnPoint : 0));
        }
        if (driver_ || !PlayerController::Instance || !CurrentSpline::Instance) return;
        if (InputController* controls = engine::FindObjectOfType<InputController>()) {
            driver_ = DriveTheCourse(*controls, static_cast<int>(ControlsInForce()), false, say_);
            engine::GameObject::Create("DuelCardsReport").AddComponent<DuelCardsReport>()->say = say_;
        }
    }
    void Release() {
        if (driver_ && driver_->hands) driver_->hands->Release();
    }

private:
    const NewBackendCalls& calls_;
    const std::function<void(const std::string&)>& say_;
    std::set<std::string> spawned_;
    RideDriver* driver_ = nullptr;
};

}  // namespace

int RunDuel(engine::Engine& game, const RunnerMode& mode, int& frame, int lastFrame,
            const NewBackendCalls& calls, const std::function<void(const std::string&)>& say) {
    if (!OnlineGameController::Instance) {
        say("the boot scene made no duel controller");
        return 3;
    }
    std::optional<GameState> lastState;
    auto states = NetworkClientActions::OnGameStateChanged().Subscribe([&](GameState s) {
        // The finish's controls change the ride state again and again: each is the same finish.
        if (lastState == s) return;
        lastState = s;
        say(std::string("state ") + StateName(s));
    });
    auto ticks = NetworkClientActions::OnUpdateGameStartTimer().Subscribe(
        [&](int n) { say("count " + std::to_string(n)); });
    std::optional<std::string> ownTime;
    auto results = NetworkClientActions::OnGetMatchResults().Subscribe([&](const MatchResults& r) {
        if (!ownTime && !r.results.empty()) ownTime = r.results.front().score;
    });

    DuelScreensStandIn screens(mode.championship < 0 ? 0 : mode.championship, say);
    DuelWatch watch(calls, say);
    screens.EnterChampionship();
    watch.AfterFrame(*OnlineGameController::Instance);
    auto step = [&] {
        if (frame >= lastFrame || engine::Application::quitRequested()) return false;
        game.Step();
        ++frame;
        if (OnlineGameController* duel = OnlineGameController::Instance.Get()) watch.AfterFrame(*duel);
        return true;
    };
    bool joined = false;
    while (!ownTime) {
        if (screens.refused()) return 3;
        joined = joined || NetworkClient::IsConnectedToGame;
        if (joined && !NetworkClient::IsConnectedToGame) {
            say("the duel was left before the finish");
            // The way back to the menu, as the player sees it.
            auto back = [] {
                return !Loader::IsLoadingLevel() && engine::SceneManager::IsLoaded("MainMenu");
            };
            for (int i = 0; i < kMenuFrames && !back() && step(); ++i) {
            }
            return 3;
        }
        if (!step()) {
            watch.Release();
            say("no finish within the frames");
            return 3;
        }
    }
    float own = 0.0f;
    std::from_chars(ownTime->data(), ownTime->data() + ownTime->size(), own);
    say("own finish " + F(own) + " s");
    for (int i = 0; i < kOpponentFrames; ++i) {
        const OnlineGameController* duel = OnlineGameController::Instance.Get();
        if (!duel || !duel->PlayedWithBot() || duel->IsBotFinished()) break;
        if (!step()) break;
    }
    watch.Release();
    const OnlineGameController* duel = OnlineGameController::Instance.Get();
    if (!duel || !duel->PlayedWithBot())
        say("no opponent raced");
    else if (duel->IsBotFinished())
        say("opponent finish " + F(duel->GetBotTime()) + " s");
    else
        say("the opponent did not finish");
    return 0;
}
