/*
 * Resets the time scale on arrival and runs the offline ride as two chained loads: ButtonPlay
 * loads the course alone, and OnMapLoaded adds the race scene on top. The course name and the ride
 * flag are static, so they outlive the controller, whose scene the first load replaces; a static
 * reset puts both back.
 */
#include "game/menus/framework/MainMenuController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/backend/FbManager.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/framework/UiManager.h"
#include "game/services/social/FacebookManager.h"

std::string MainMenuController::mapToLoad = MainMenuController::kShippedMap;

namespace {

// Set by ButtonPlay, taken by the first OnMapLoaded after it: the loader keeps running its
// completion action for later scenes, and those are no test ride of ours.
bool rideStarted = false;

[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] {
    MainMenuController::mapToLoad = MainMenuController::kShippedMap;
    rideStarted = false;
});

}  // namespace

void MainMenuController::Awake() {
    engine::Time::SetTimeScale(1.0f);
    if (QEL::Firebase::FbManager::UserLoginType() == LoginType::Facebook) FacebookManager::GetAvatar();
    if (auto* fps = fpsCounter.Get()) engine::Destroy(fps);
    HearRaceRestarts();
}

void MainMenuController::Start() { UiManager::TryToShowRater(); }

void MainMenuController::ButtonPlay() {
    if (mapToLoad.empty()) {
        engine::Debug::LogError("[MainMenuController] no course chosen for the single ride");
        return;
    }
    NetworkClient::StartOfflineGame();
    // Raised before the load, so that the completion action finds it however soon it runs; an
    // empty course returns earlier and leaves it down.
    rideStarted = true;
    Loader::LoadLevel(mapToLoad, &MainMenuController::OnMapLoaded, engine::LoadSceneMode::Single, false,
                      0.0f);
}

void MainMenuController::OnMapLoaded() {
    if (!rideStarted) return;
    // Taken before the next load: a later run of this action returns at the test above and adds no
    // second race scene.
    rideStarted = false;
    Loader::LoadLevel(kTrackScene, nullptr, engine::LoadSceneMode::Additive, true, 0.0f);
}

void MainMenuController::ButtonExit() { engine::Application::Quit(); }

void MainMenuController::SetMainCanvasRenderMode(engine::RenderMode renderMode) {
    if (auto* canvas = mainCanvas.Get()) canvas->SetRenderMode(renderMode);
}

void MainMenuController::SetMainCanvasState(bool value) {
    if (auto* canvas = mainCanvas.Get()) canvas->SetEnabled(value);
}
