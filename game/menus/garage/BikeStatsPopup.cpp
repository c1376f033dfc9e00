/*
 * Fills the stat bars from a copy of the given preset, then opens the screen, so the bars are
 * already current when it appears. The UiManager entry point does nothing when no registry or
 * popup exists.
 */
#include "game/menus/garage/BikeStatsPopup.h"

#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/garage/StatBar.h"

void BikeStatsPopup::Show(const PartsPresetSO& preset) {
    partsPresetSO = preset;
    for (const auto& bar : statBars)
        if (StatBar* live = bar.Get()) live->ManualRefresh(*partsPresetSO);
    if (MenuBase* screen = popup.Get()) screen->Show();
}

void UiManager::ShowBikeStatsPopup(const PartsPresetSO& partsPresetSO) {
    UiManager* registry = instance();
    if (!registry) return;
    if (BikeStatsPopup* statsPopup = registry->bikeStatsPopup.Get()) statsPopup->Show(partsPresetSO);
}
