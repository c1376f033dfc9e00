/*
 * Moves one menu between shown and hidden, at once or through its animators. Show goes either
 * straight to ShowMenu or through MenuController, which calls ShowMenu back when the menu below
 * has played its hide animation. Hide ends in HideMenu, after the hide wait if there is one.
 * HideMenu clears isActive_ and leaves the entry in place; the controller's clean-up pass later
 * finds the flag down and drops it. Deferred steps hold handles rather than pointers, because a
 * menu may be destroyed during a wait.
 */
#include "game/menus/framework/MenuBase.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/RenderTextureCamera.h"

namespace {

constexpr const char* kShow = "Show";
constexpr const char* kShowInstant = "ShowInstant";

// NaN, infinite and negative times become 0: a menu without a clip and with a time of -0.5 waits 0
// s, one with 0.4 waits 0.4 s.
float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

void LogMissing(const MenuBase& menu, const char* what) {
    engine::Debug::LogWarning("[MenuBase] '" + menu.transform().GetPath() + "' has no " + what +
                              "; it is shown and hidden without one");
}

}  // namespace

void MenuBase::Awake() {
    Raycaster();
    Group();
    if (visibleOnStart) {
        Show();
    } else {
        HideMenu(false);
    }
    SetRenderTextureState(visibleOnStart);
}

void MenuBase::Start() {
    if (refreshAnimatorsAtRuntime) StartCoroutine(CollectAnimators());
}

void MenuBase::Show() {
    // Before the active test, so a repeated Show still re-enables the child animators but raises
    // no event and pushes nothing.
    SetAnimatorsState(true);
    if (isActive_) return;
    if (isFullScreenMenu) {
        MenuController::ShowMenu(this);
    } else {
        ShowMenu();
    }
}

void MenuBase::Hide(bool invokeAction) {
    if (!HasHideAnimation()) {
        HideMenu(invokeAction);
        return;
    }
    // A handle, not this: the menu may go before the wait ends, and the close event is then not
    // raised.
    engine::Handle<MenuBase> self(this);
    PlayHideAnimationOn(*this, [self, invokeAction] {
        if (MenuBase* m = self.Get()) m->HideMenu(invokeAction);
    });
}

void MenuBase::ShowMenu() {
    SetRenderTextureState(true);
    if (lockBackButton) MenuController::SetLockBackButton(true);
    actionOnShow.Invoke();
    // Set after the event, so listeners of actionOnShow still read isActive as false, and before
    // AddMenu, because a clean-up pass drops any stacked menu whose flag is down.
    isActive_ = true;
    SetVisible(true);
    MenuController::AddMenu(this);
    TriggerShowAnimations(false);
}

void MenuBase::HideMenu(bool invokeAction) {
    if (lockBackButton) MenuController::SetLockBackButton(false);
    // When a shown menu hides, listeners run while isActive_ is still true, so a Show called from
    // one returns early and the menu still ends hidden.
    if (invokeAction) actionOnClose.Invoke();
    isActive_ = false;
    SetVisible(false);
}

void MenuBase::SetVisible(bool shown) {
    if (engine::CanvasGroup* group = Group()) group->SetAlpha(shown ? 1.0f : 0.0f);
    if (engine::GraphicRaycaster* raycaster = Raycaster()) raycaster->SetEnabled(shown);
    for (const auto& s : scrollRects)
        if (engine::ScrollRect* scroll = s.Get()) scroll->SetEnabled(shown);
}

void MenuBase::PlayHideAnimation(std::function<void()> actionOnHidden) {
    PlayHideAnimationOn(*this, std::move(actionOnHidden));
}

void MenuBase::PlayHideAnimationOn(engine::Behaviour& host, std::function<void()> actionOnHidden) {
    // An inactive host runs no routine, and nothing of an inactive menu is drawn to wait for.
    if (!HasHideAnimation() || !host.gameObject().activeInHierarchy()) {
        if (HasHideAnimation()) {
            for (const auto& h : visibilityAnimators)
                if (engine::Animator* a = h.Get()) a->SetBool(kShow, false);
        }
        if (actionOnHidden) actionOnHidden();
        SetAnimatorsState(false);
        return;
    }
    host.StartCoroutine(
        HideAnimationRoutine(engine::Handle<MenuBase>(this), HideWait(), std::move(actionOnHidden)));
}

engine::Routine MenuBase::HideAnimationRoutine(engine::Handle<MenuBase> menu, float wait,
                                               std::function<void()> actionOnHidden) {
    if (MenuBase* m = menu.Get()) {
        for (const auto& h : m->visibilityAnimators) {
            if (engine::Animator* a = h.Get()) {
                // A pending ShowInstant would otherwise stay armed and could fire after the hide
                // has begun.
                a->ResetTrigger(kShowInstant);
                a->SetBool(kShow, false);
            }
        }
    }
    co_await engine::WaitForSecondsRealtime{wait};
    if (actionOnHidden) actionOnHidden();
    // Last, because a disabled animator would not play the hide; the menu may be gone by now,
    // while the action above ran regardless.
    if (MenuBase* m = menu.Get()) m->SetAnimatorsState(false);
}

float MenuBase::HideWait() const { return NonNegative(hideAnim ? hideAnim->length() : hideAnimationTime); }

void MenuBase::TriggerShowAnimations(bool showInstant) {
    if (!useShowAnimations) return;
    for (const auto& h : visibilityAnimators) {
        if (engine::Animator* a = h.Get()) {
            if (showInstant) a->SetTrigger(kShowInstant);
            a->SetBool(kShow, true);
        }
    }
}

void MenuBase::SetAnimatorsState(bool state) {
    for (const auto& h : childAnimators)
        if (engine::Animator* a = h.Get()) a->SetEnabled(state);
}

void MenuBase::SetRenderTextureState(bool value) {
    for (const auto& h : renderTextures)
        if (RenderTextureCamera* r = h.Get()) r->SetState(value);
}

void MenuBase::ShowOnBackButton() {
    SetAnimatorsState(true);
    TriggerShowAnimations(showInstantOnBack);
}

engine::Routine MenuBase::CollectAnimators() {
    co_await engine::NextFrame{};
    childAnimators.clear();
    for (engine::Animator* a : gameObject().GetComponentsInChildren<engine::Animator>(false))
        childAnimators.emplace_back(a);
    if (!visibleOnStart) SetAnimatorsState(false);
}

engine::CanvasGroup* MenuBase::Group() { return LookUp(canvasGroup, missingGroupLogged_, "canvas group"); }

engine::GraphicRaycaster* MenuBase::Raycaster() {
    return LookUp(graphicRaycaster, missingRaycasterLogged_, "raycaster");
}

template <class T>
T* MenuBase::LookUp(engine::Handle<T>& field, bool& missingLogged, const char* what) {
    // A component that is found stays in the field, so later calls skip the search; after a
    // failure each call searches again.
    if (!field) field = GetComponent<T>();
    if (!field && !missingLogged) {
        missingLogged = true;
        LogMissing(*this, what);
    }
    return field.Get();
}
