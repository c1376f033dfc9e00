#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class MainMenuBadge;

// The main menu's row of promotional badges. For now it keeps the list of the available
// ones, which the badges have it recount whenever one comes or goes; presenting them in
// turn comes with the main menu's widgets.
class BadgeRotationController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::vector<engine::Handle<MainMenuBadge>> badges;

    // The available badges, in the order of `badges`.
    std::vector<engine::Handle<MainMenuBadge>> activeBadges;

    void RefreshBadgesActive();
};
