#pragma once

namespace engine {
class Button;
}
class MenuBase;
class UiManager;

namespace content {

// The one menu controller of the run; the boot scene creates it, before any menu shows.
void CreateMenuController();

struct MainMenuFramework {
    MenuBase* mainScreen = nullptr;
    UiManager* registry = nullptr;
    engine::Button* championshipsButton = nullptr;
};

// The busy indicator over everything (the loading canvas and the login popup included),
// locking the back key while shown.
void CreateLoadingWheel();

// The main menu's shared pieces: its screen registry, the popup queue, the loading wheel
// (over everything, locking the back key), the tooltip with a top and a bottom placement,
// the main screen (shown from the start; the back key does not close it) with the online
// block, the championship screen with the button that opens it, and the booster screens.
MainMenuFramework BuildMainMenuFramework();

}  // namespace content
