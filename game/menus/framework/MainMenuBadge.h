#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BadgeRotationController;

// The base of the main menu's promotional badges (the special offer, the jump event): a badge
// is available while its object is active, and its animator's bool "show" presents it.
class MainMenuBadge : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::GameObject> badgeGO;
    engine::Handle<engine::Animator> animator;
    // Its length is the hide time; without it the hide takes no time (logged once).
    std::shared_ptr<engine::AnimationClip> hideAnimation;
    // Set by the rotation at its creation (Init).
    engine::Handle<BadgeRotationController> controller;

    // Whether the badge is available: its object is active.
    bool isActive() const;
    // Makes the badge available or not, then has the rotation recount the available badges.
    // The badge's owner calls it when its offer starts or ends.
    void SetState(bool value);
    // Presents or withdraws the badge.
    virtual void SetAnim(bool value);
    // The length of the hide clip, in seconds of game time.
    float GetHideTime() const;
    void Init(BadgeRotationController& rotation);
};
