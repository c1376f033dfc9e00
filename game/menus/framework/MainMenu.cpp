/*
 * Wires the streak button's click at start; without a button, nothing is bound.
 */
#include "game/menus/framework/MainMenu.h"

#include "game/menus/framework/UiManager.h"

void MainMenu::Start() {
    if (auto* button = streakPopupBtn.Get())
        button->onClick.AddListener(*this, [] { UiManager::ShowAdStreakPopup(); });
}
