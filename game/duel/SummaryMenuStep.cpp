/*
 * Runs one timed step of the summary from start to end. StartStep switches objects, fires triggers
 * and launches ShowingRoutine, which calls FinishStep; that launches HidingRoutine, which sets
 * canShowNext last. StartStep does not clear that flag, so a step that is replayed needs ResetStep
 * first.
 */
#include "game/duel/SummaryMenuStep.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/util/CoroutineManager.h"

namespace {
// A designer's wait: a negative or non-finite one is no wait.
float Wait(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }
}  // namespace

void SummaryStepAnim::TriggerAnim() const {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void SummaryMenuStep::StartStep() {
    // Deactivation comes first, so an object in both lists ends up active.
    for (const auto& object : objectsToDeactivateOnStart)
        if (engine::GameObject* o = object.Get()) o->SetActive(false);
    for (const auto& object : objectsToActivateOnStart)
        if (engine::GameObject* o = object.Get()) o->SetActive(true);
    for (const SummaryStepAnim& anim : startStepAnims) anim.TriggerAnim();
    startStepActions.Invoke();
    CoroutineManager::Instance().StartCoroutine(ShowingRoutine(shared_from_this()));
}

void SummaryMenuStep::FinishStep() {
    for (const SummaryStepAnim& anim : endStepAnims) anim.TriggerAnim();
    finishStepActions.Invoke();
    CoroutineManager::Instance().StartCoroutine(HidingRoutine(shared_from_this()));
}

// The by-value shared pointer keeps the step alive across the waits. With showAnimTime 0.5 and
// showingTime 2, FinishStep runs after about 2.5 seconds.
engine::Routine SummaryMenuStep::ShowingRoutine(std::shared_ptr<SummaryMenuStep> step) {
    co_await engine::WaitForSecondsRealtime{Wait(step->showAnimTime)};
    step->stepShowedActions.Invoke();
    co_await engine::WaitForSecondsRealtime{Wait(step->showingTime)};
    step->FinishStep();
}

engine::Routine SummaryMenuStep::HidingRoutine(std::shared_ptr<SummaryMenuStep> step) {
    co_await engine::WaitForSecondsRealtime{Wait(step->hideAnimTime)};
    step->stepHiddenActions.Invoke();
    step->canShowNext = true;
}
