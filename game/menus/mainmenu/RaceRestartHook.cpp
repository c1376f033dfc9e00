/*
 * Gives the race overlay a function that reads the chosen course at call time.
 */
#include "game/menus/mainmenu/MainMenuController.h"
#include "game/ride/hud/RaceHudSources.h"

void MainMenuController::HearRaceRestarts() {
    RaceHudSources::MapToLoad() = [] { return MainMenuController::mapToLoad; };
}
