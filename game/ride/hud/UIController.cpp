#include "game/ride/hud/UIController.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/track/GameController.h"

std::function<void()>& UIController::StartGameplay() {
    static std::function<void()> provider;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { provider = nullptr; });
    return provider;
}

void UIController::Start() { StartCoroutine(StartRoutine()); }

engine::Routine UIController::StartRoutine() {
    if (auto& start = StartGameplay())
        start();
    else
        engine::Debug::Log("[UIController] a ride starts; no ad manager is told");
    co_await engine::WaitUntil([] { return PlayerController::Instance.Get() != nullptr; });
    if (NetworkClient::IsOnlineGame) co_return;
    if (PlayerController* own = PlayerController::Instance.Get())
        PlayersIndicatorsController::InitializeIndicator(*own, false);
    StartCoroutine(OfflineCount());
}

engine::Routine UIController::OfflineCount() {
    for (int i = 3; i > 0; --i) {
        co_await engine::WaitForSecondsRealtime{NetworkClient::UPDATE_TIMERS_INTERVAL};
        NetworkClientActions::OnUpdateGameStartTimer().Raise(i);
    }
    // The single ride starts itself, with no duel behind it: the match's own state stays.
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (auto* game = GameController::Instance()) game->canUpdateGameTimer = true;
    if (tutorialNoOpponentButton)
        tutorialNoOpponentButton();
    else
        engine::Debug::Log("[UIController] no tutorial step follows the start");
}
