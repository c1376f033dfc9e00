#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/config/JumpAssets.h"

class MenuBase;
class StatBar;

// The stats of a parts preset (the jump event's bike): one bar a statistic on a screen of its
// own. It shows the preset handed in, never the player's equipped bike. The preset's part
// tiles come with the garage's part rows.
class BikeStatsPopup : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<MenuBase> popup;
    std::vector<engine::Handle<StatBar>> statBars;

    // The preset last shown, a copy of its own.
    std::optional<PartsPresetSO> partsPresetSO;

    // Keeps the preset, has every bar show it, then shows the screen.
    void Show(const PartsPresetSO& preset);
};
