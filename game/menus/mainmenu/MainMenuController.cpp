#include "game/menus/mainmenu/MainMenuController.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/framework/UiManager.h"

std::string MainMenuController::mapToLoad;

namespace {
[[maybe_unused]] const bool registered =
    engine::RegisterStaticReset([] { MainMenuController::mapToLoad.clear(); });
}  // namespace

void MainMenuController::ButtonPlay() {
    if (mapToLoad.empty()) {
        engine::Debug::LogError("[MainMenuController] no course chosen for the single ride");
        return;
    }
    NetworkClient::StartOfflineGame();
    // The loader runs a completion action for every scene loaded after it, the race scene
    // itself and the menu after the ride included: the race scene is loaded once, right
    // after the course.
    auto pending = std::make_shared<bool>(true);
    Loader::LoadLevel(
        mapToLoad,
        [pending] {
            if (!*pending) return;
            *pending = false;
            engine::SceneManager::LoadScene(kTrackScene, engine::LoadSceneMode::Additive);
        },
        engine::LoadSceneMode::Single, false, 0.0f);
}

void MainMenuController::Start() { UiManager::TryToShowRater(); }
