/*
 * Decides visibility in Awake alone, so a later scheme change leaves the panel alone.
 */
#include "game/ride/controls/ControlsDependentPanel.h"

#include "game/ride/controls/ControlsScheme.h"

void ControlsDependentPanel::Awake() {
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(controlsType == ControlsInForce());
}
