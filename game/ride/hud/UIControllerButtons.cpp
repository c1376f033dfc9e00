// The overlay's buttons. The exit and the restart load their scenes directly, without the
// loading canvas: they leave the race scene at once.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Records.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/RaceHudSources.h"
#include "game/ride/hud/UIController.h"
#include "game/ride/track/GameController.h"

void UIController::ButtonRestartBike() {
    GameController::OnRestartBike.Raise();
    GameController* game = GameController::Instance();
    PlayerController* own = PlayerController::Instance.Get();
    if (game && own) game->RestartPlayer(*own);
}

void UIController::ButtonExit() {
    if (NetworkClient::IsOnlineGame) {
        NetworkClientActions::OnLeaveGame();
        // The loss is recorded as far as the backend takes it; nobody waits for the answer.
        QEL::Firebase::Core::FbFunctions::LostMatch([](const MatchReward&) {}, [](const std::string&) {});
    }
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(kMainMenuScene);
}

void UIController::ButtonRestart() {
    const auto& source = RaceHudSources::MapToLoad();
    const std::string map = source ? source() : std::string();
    if (map.empty()) {
        engine::Debug::Log(source ? "[UIController] restart: no course chosen in the main menu"
                                  : "[UIController] restart: no menu tells the course");
        return;
    }
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(map);
    engine::SceneManager::LoadScene(kTrackScene, engine::LoadSceneMode::Additive);
}
