/*
 * Gives the ride HUD a callback that reads mapToLoad when called.
 */
#include "game/menus/framework/MainMenuController.h"
#include "game/ride/hud/RaceHudSources.h"

void MainMenuController::HearRaceRestarts() {
    RaceHudSources::MapToLoad() = [] { return MainMenuController::mapToLoad; };
}
