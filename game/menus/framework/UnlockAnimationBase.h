#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ListenerList.h"

namespace engine {
class AnimationClip;
class Animator;
class GameObject;
}  // namespace engine

class MenuBase;

// Plays an unlock animation when its screen shows and something on it has become available,
// then takes the lock overlay away after the clip's length in game time. A one-time animation
// remembers in the preferences (PrefsKey, a boolean) that it has played; from then on the
// screen only shows the thing unlocked. A missing animator or clip skips that part of the
// effect (logged once): without a clip the lock goes at once.
class UnlockAnimationBase : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // The screen whose showing runs the check.
    engine::Handle<MenuBase> menu;
    engine::Handle<engine::Animator> animator;
    // Its length is the time until the lock overlay goes away.
    std::shared_ptr<engine::AnimationClip> animationClip;
    engine::Handle<engine::GameObject> objectLock;
    bool isOneTime = false;
    std::string prefsKey;
    // The animator trigger that starts the animation.
    std::string animationTrigger;

    // prefsKey + "_" + PrefsKeyModifier().
    std::string PrefsKey() const;

    // The check, run each time the screen shows.
    void OnShow();

    // Hooks the check to the screen's show event; OnDestroy unhooks it.
    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnShowed() = 0;
    virtual bool ShowAnimationCondition() = 0;
    virtual bool UnlockCondition() = 0;
    virtual std::string PrefsKeyModifier() const = 0;

private:
    engine::Routine Unlock();
    void RemoveLock();
    engine::ListenerList<>::ListenerId showListener_ = 0;
};
