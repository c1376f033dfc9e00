#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/menus/framework/TooltipElement.h"

class MenuBase;

// A tooltip placed at a target control, above or below it. It closes like any other menu.
class TooltipPopup : public engine::Behaviour {
public:
    // The menu on the same object, looked up at creation.
    engine::Handle<MenuBase> menuBase;
    // ---- set in the scene recipe
    std::vector<engine::Handle<TooltipElement>> tooltips;

    // The elements of `tooltipType` show `text` at the target, every other one is
    // deactivated, then the popup's menu shows.
    void ShowTooltip(TooltipType tooltipType, const engine::RectTransform& target, const std::string& text);

    void Awake() override;
};
