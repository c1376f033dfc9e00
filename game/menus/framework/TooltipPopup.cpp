/*
 * Picks the tooltip elements matching the wanted placement, hides the others and then opens the
 * menu around them.
 */
#include "game/menus/framework/TooltipPopup.h"

#include "engine/core/GameObject.h"
#include "game/menus/framework/MenuBase.h"

void TooltipPopup::Awake() {
    // A menu already set is kept; the lookup only fills an empty handle.
    if (!menuBase) menuBase = GetComponent<MenuBase>();
}

void TooltipPopup::ShowTooltip(TooltipType tooltipType, const engine::RectTransform& target,
                               const std::string& text) {
    for (const auto& h : tooltips) {
        TooltipElement* element = h.Get();
        if (!element) continue;
        if (element->tooltipType == tooltipType) {
            element->Show(target, text);
        } else {
            element->Deactivate();
        }
    }
    if (MenuBase* menu = menuBase.Get()) menu->Show();
}
