/*
 * Hands its step to the tutorial controller once the profile has reached it; without a profile or
 * controller nothing happens.
 */
#include "game/menus/tutorial/TutorialTargetButton.h"

#include "game/core/data/Prefs.h"
#include "game/menus/tutorial/MainTutorialController.h"

void TutorialTargetButton::TriggerStep() {
    const auto& data = QEL::Firebase::Prefs::data;
    if (!data || data->currentTutorialStep != stepId) return;
    if (auto* tutorial = MainTutorialController::instance.Get()) tutorial->TriggerStep(stepId);
}
