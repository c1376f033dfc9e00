#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class MainMenuBadge;

// The main menu's promotional badges, presented one at a time. The first available badge is
// presented `timeToShowSpecialOfferBanner` seconds after creation; then a turn starts every
// `specialOfferMainMenuDuration` seconds, counted from the start of the previous turn: the
// current badge hides (its hide time included in the turn), and the next available one is
// presented. Both times are the content's (a negative or non-finite time reads 0, warned once) and
// count game time, so the rotation stands still while the time scale is 0. One turn runs at
// a time: a turn that falls due during the previous turn's hide starts once that turn ends.
class BadgeRotationController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::vector<engine::Handle<MainMenuBadge>> badges;

    // ---- state
    // The available badges, in the order of `badges`, recounted on every availability change.
    std::vector<engine::Handle<MainMenuBadge>> activeBadges;
    // The badge being presented, or none.
    engine::Handle<MainMenuBadge> currentBadge;
    // Its index in activeBadges; -1 before the first.
    int currentBadgeId = -1;
    // Seconds until the next turn.
    float timeLeft = 0.0f;

    void RefreshBadgesActive();
    // Makes activeBadges[id] the current badge and presents it; nothing for an index
    // outside the list or a badge that has gone.
    void ShowBadge(int id);

    // Takes the first wait and gives every badge this rotation.
    void Awake() override;
    void Update() override;

private:
    engine::Routine NextBadge();
    engine::RoutineHandle turn_;
};
