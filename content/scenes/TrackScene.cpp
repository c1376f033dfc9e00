/*
 * Lays out the race scene: the layer names, the cameras, the race hub, then the overlay with its
 * controls, race display and summary. Parts are made before those that take them: the finish
 * camera's animator goes to the hub, the UIController to BuildRaceHud, and the canvas and clock
 * that returns to BuildRaceStanding.
 */
#include "content/scenes/TrackScene.h"

#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "content/scenes/ControlsOverlay.h"
#include "content/scenes/DuelScreens.h"
#include "content/scenes/MatchSummaryPopup.h"
#include "content/scenes/RaceCameraRig.h"
#include "content/scenes/RaceHud.h"
#include "content/scenes/RaceStanding.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/PlayerParameters.h"
#include "game/ride/hud/UIController.h"
#include "game/ride/track/GameController.h"

namespace content {

namespace {

constexpr int kRaceOverlayOrder = 10;

void Track(engine::Scene&) {
    // Comes before any object is made, so code that looks up a layer by name while building finds
    // it.
    NameRideLayers();
    // The camera that shows the bike after the finish; its animator waits for "show".
    engine::GameObject& camera = engine::GameObject::Create("GameFinishCamera");
    auto* showcase = camera.AddComponent<engine::Animator>();

    // The scene's only main camera: the race camera's rig, which follows the bike.
    CreateRaceCameraRig();

    auto* hub = engine::GameObject::Create("GameController").AddComponent<GameController>();
    hub->playerBike = BikePrefab();
    hub->gameFinishCameraAnimation = showcase;

    RegisterHudSprites();
    engine::Canvas& overlay = engine::ui::CreateCanvas("RaceOverlay", kRaceOverlayOrder);
    BuildControlsOverlay(overlay.transform());
    auto* ui = overlay.gameObject().AddComponent<UIController>();
    // Set before BuildRaceHud receives the controller, so the parameters are already there while
    // the display is built.
    ui->playerParams = PlayerParameters::GetConfig(true);
    RaceHudParts hud = BuildRaceHud(*ui);
    BuildRaceStanding(hud.canvas, hud.clock);
    CreateCountdownOverlay();
    BuildMatchSummary();
}

}  // namespace

void RegisterTrackScene() { engine::SceneManager::RegisterScene("Track", Track); }

}  // namespace content
