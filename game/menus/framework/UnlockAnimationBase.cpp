/*
 * Runs a check each time a menu shows and either plays an unlock effect or just clears the lock
 * overlay. Awake registers OnShow with the menu. OnShow asks the subclass through its condition
 * methods, triggers the animator, tells the subclass through OnShowed and leaves the overlay to
 * the Unlock routine.
 */
#include "game/menus/framework/UnlockAnimationBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/menus/framework/MenuBase.h"

using QEL::Firebase::Prefs;

std::string UnlockAnimationBase::PrefsKey() const {
    return PrefKeys::UnlockAnimation(prefsKey, PrefsKeyModifier());
}

void UnlockAnimationBase::Awake() {
    if (MenuBase* screen = menu.Get()) {
        showListener_ = screen->actionOnShow.AddListener(*this, [this] { OnShow(); });
    } else {
        engine::Assets::WarnOnce(
            "unlock animation menu:" + std::to_string(GetInstanceID()),
            "[UnlockAnimation] '" + gameObject().name() + "' has no screen; it never runs");
    }
}

void UnlockAnimationBase::OnDestroy() {
    // An id of 0 means no registration, as when Awake found no screen.
    if (MenuBase* screen = menu.Get(); screen && showListener_ != 0)
        screen->actionOnShow.RemoveListener(showListener_);
    showListener_ = 0;
}

void UnlockAnimationBase::OnShow() {
    // The stored flag is read only for one-time animations. UnlockCondition comes last and is
    // asked again below, so that a thing already unlocked loses its lock even when no animation is
    // due.
    if ((!isOneTime || !Prefs::Get(PrefsKey(), PrefKeys::UnlockAnimationDefault)) &&
        ShowAnimationCondition() && UnlockCondition()) {
        // Written before the animation starts, so leaving the screen halfway does not replay it.
        if (isOneTime) Prefs::Set(PrefsKey(), true);
        if (engine::Animator* unlock = animator.Get()) {
            unlock->SetTrigger(animationTrigger);
        } else {
            engine::Assets::WarnOnce(
                "unlock animation animator:" + std::to_string(GetInstanceID()),
                "[UnlockAnimation] '" + gameObject().name() + "' has no animator; no animation");
        }
        OnShowed();
        StartCoroutine(Unlock());
    } else if (UnlockCondition()) {
        RemoveLock();
    }
}

engine::Routine UnlockAnimationBase::Unlock() {
    if (animationClip) {
        co_await engine::WaitForSeconds{animationClip->length()};
    } else {
        engine::Assets::WarnOnce(
            "unlock animation clip:" + std::to_string(GetInstanceID()),
            "[UnlockAnimation] '" + gameObject().name() + "' has no clip; the lock goes at once");
    }
    RemoveLock();
}

void UnlockAnimationBase::RemoveLock() {
    if (engine::GameObject* lock = objectLock.Get()) lock->SetActive(false);
}
