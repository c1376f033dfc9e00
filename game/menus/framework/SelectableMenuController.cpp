/*
 * Keeps one page of the group selected by unselecting the old one whenever a page reports itself
 * through SetCurrent.
 */
#include "game/menus/framework/SelectableMenuController.h"

#include "game/menus/framework/SelectableMenu.h"

void SelectableMenuController::SetCurrent(SelectableMenu& selectableMenu) {
    if (auto* current = currentSelected.Get()) current->Unselect();
    currentSelected = engine::Handle<SelectableMenu>(&selectableMenu);
}

void SelectableMenuController::Show() {
    for (const auto& page : selectableMenus) {
        if (auto* menu = page.Get(); menu && menu->isSelectedFromStart) {
            // SelectMenu calls back into SetCurrent, so currentSelected is updated there and not
            // here.
            menu->SelectMenu();
            return;
        }
    }
}

void SelectableMenuController::Hide() {
    for (const auto& page : selectableMenus)
        if (auto* menu = page.Get()) menu->Unselect();
}
