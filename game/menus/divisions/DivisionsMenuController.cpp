#include "game/menus/divisions/DivisionsMenuController.h"

#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"

bool DivisionsMenuController::DivisionsEnabled() {
    return FbRemoteConfig::divisionsGeoConfig.divisions_enabled;
}

bool DivisionsMenuController::DivisionsUnlocked() {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) return false;
    return profile->maxChampionship + 1 >= FbRemoteConfig::divisionsGeoConfig.divisions_start_league;
}
