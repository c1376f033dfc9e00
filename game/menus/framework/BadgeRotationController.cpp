#include "game/menus/framework/BadgeRotationController.h"

#include "game/menus/framework/MainMenuBadge.h"

void BadgeRotationController::RefreshBadgesActive() {
    activeBadges.clear();
    for (const auto& badge : badges) {
        // A badge destroyed with its object counts as gone.
        if (const MainMenuBadge* live = badge.Get(); live && live->isActive()) activeBadges.push_back(badge);
    }
}
