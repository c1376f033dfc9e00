/*
 * Starts the tutorial step the profile has reached and answers whether that step holds the game. A
 * trigger gets through only with the profile's own step id; the flags and activeStep are then set
 * before the event is raised, so its listeners see the new state.
 */
#include "game/menus/tutorial/MainTutorialController.h"

#include "engine/core/StaticReset.h"
#include "game/core/data/Prefs.h"
#include "game/menus/tutorial/TutorialTargetButton.h"

using QEL::Firebase::Prefs;

engine::Handle<MainTutorialController> MainTutorialController::instance;

namespace {
[[maybe_unused]] const bool registered =
    engine::RegisterStaticReset([] { MainTutorialController::instance.Reset(); });

// The profile's step; none before a profile is installed.
int CurrentStep() { return Prefs::data ? Prefs::data->currentTutorialStep : -1; }
}  // namespace

void MainTutorialController::Awake() { instance = this; }

void MainTutorialController::OnDestroy() {
    // A controller that has already been replaced must not clear its successor's handle.
    if (instance.Get() == this) instance.Reset();
}

void MainTutorialController::TriggerStep(int stepId) {
    // CurrentStep gives -1 without a profile, so the separate test keeps a stepId of -1 from
    // starting then.
    if (!Prefs::data || stepId != CurrentStep()) return;
    StartStep(stepId);
}

void MainTutorialController::StartStep(int stepId) {
    tutorialActive = true;
    tutorialVisible = true;
    activeStep = stepId;
    OnStepStarted.Raise(stepId);
}

bool MainTutorialController::GamePaused() const {
    if (!tutorialActive || !tutorialVisible || !Prefs::data) return false;
    const int current = CurrentStep();
    // The first entry with the id decides; a step absent from the list does not pause.
    for (const auto& step : steps)
        if (step.id == current) return step.pauseGame;
    return false;
}

void MainTutorialController::AddTarget(TutorialTargetButton& target) { targets.emplace_back(&target); }
