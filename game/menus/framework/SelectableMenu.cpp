/*
 * Shows or hides one tab page by switching its button look, raycaster and alpha together, while
 * its object stays active.
 */
#include "game/menus/framework/SelectableMenu.h"

#include "game/menus/framework/SelectableMenuController.h"

void SelectableMenu::LookUp() {
    if (!graphicsRaycaster)
        graphicsRaycaster =
            engine::Handle<engine::GraphicRaycaster>(GetComponent<engine::GraphicRaycaster>());
    if (!canvasGroup) canvasGroup = engine::Handle<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
}

void SelectableMenu::SelectMenu() {
    // The group is told first because it unselects the current page, which may be this one;
    // showing first would leave a reselected page hidden.
    if (auto* group = controller.Get()) group->SetCurrent(*this);
    Show(true);
}

void SelectableMenu::Unselect() { Show(false); }

void SelectableMenu::Show(bool selected) {
    LookUp();
    if (auto* look = selectedButtonObject.Get()) look->SetActive(selected);
    if (auto* raycaster = graphicsRaycaster.Get()) raycaster->SetEnabled(selected);
    if (auto* group = canvasGroup.Get()) group->SetAlpha(selected ? 1.0f : 0.0f);
}
