#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ListenerList.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// One animator trigger of a summary step.
struct SummaryStepAnim {
    engine::Handle<engine::Animator> animator;
    std::string trigger;

    // Fires the trigger; nothing when the animator is gone.
    void TriggerAnim() const;
};

// One presentation step of the match summary, as the scene recipe sets it up: objects
// switched at its start, animator triggers at its start and end, and the actions bound to
// its four moments. Its waits count real time and run on the shared routine host, so a step
// goes on while the popup is inactive; the host holds the step shared, so it outlives its
// popup too.
class SummaryMenuStep : public std::enable_shared_from_this<SummaryMenuStep> {
public:
    // Set when the step has fully ended.
    bool canShowNext = false;
    std::vector<engine::Handle<engine::GameObject>> objectsToActivateOnStart;
    std::vector<engine::Handle<engine::GameObject>> objectsToDeactivateOnStart;
    std::vector<SummaryStepAnim> startStepAnims;
    std::vector<SummaryStepAnim> endStepAnims;
    // Seconds of real time.
    float showAnimTime = 0.0f;
    float hideAnimTime = 0.0f;
    float showingTime = 0.0f;
    engine::ListenerList<> stepShowedActions;
    engine::ListenerList<> stepHiddenActions;
    engine::ListenerList<> startStepActions;
    engine::ListenerList<> finishStepActions;

    // Switches the objects, fires the start triggers and actions, then shows the step:
    // showAnimTime, the showed actions, showingTime, then FinishStep.
    void StartStep();
    // Fires the end triggers and actions, then hides the step: hideAnimTime, the hidden
    // actions, then canShowNext.
    void FinishStep();
    void ResetStep() { canShowNext = false; }
    bool CanTriggerNext() const { return canShowNext; }
    const std::vector<engine::Handle<engine::GameObject>>& GetObjectsToDeactivate() const {
        return objectsToDeactivateOnStart;
    }

private:
    static engine::Routine ShowingRoutine(std::shared_ptr<SummaryMenuStep> step);
    static engine::Routine HidingRoutine(std::shared_ptr<SummaryMenuStep> step);
};
