/*
 * Drives a connected set of animators together and runs a follow-up after one shared real-time
 * wait. Show and Hide differ in the bool that Play sets; ShowInstant fires a trigger and waits for
 * nothing.
 */
#include "game/menus/framework/MenuVisibilityAnimController.h"

#include <cmath>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

void MenuVisibilityAnimController::ConnectAnimator(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return;
    if (engine::Animator* a = go->GetComponent<engine::Animator>()) animators.emplace_back(a);
}

void MenuVisibilityAnimController::ShowInstant() {
    for (const auto& h : animators)
        if (engine::Animator* a = h.Get()) a->SetTrigger("ShowInstant");
}

void MenuVisibilityAnimController::Show(std::function<void()> actionAfterAnim) {
    Play(true, std::move(actionAfterAnim));
}

void MenuVisibilityAnimController::Hide(std::function<void()> actionAfterAnim) {
    Play(false, std::move(actionAfterAnim));
}

void MenuVisibilityAnimController::Play(bool show, std::function<void()> actionAfterAnim) {
    for (const auto& h : animators)
        if (engine::Animator* a = h.Get()) a->SetBool("Show", show);
    const float wait = std::isfinite(animationTime) && animationTime > 0.0f ? animationTime : 0.0f;
    // An inactive object runs no routine, so the follow-up runs at once rather than being lost.
    if (!gameObject().activeInHierarchy()) {
        if (actionAfterAnim) actionAfterAnim();
        return;
    }
    // Even a wait of 0 goes through the routine; an animationTime of NaN or -1 gives 0, and 0.3
    // stays 0.3.
    StartCoroutine(RunAfter(wait, std::move(actionAfterAnim)));
}

engine::Routine MenuVisibilityAnimController::RunAfter(float seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (action) action();
}
