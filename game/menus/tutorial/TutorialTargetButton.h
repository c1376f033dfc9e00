#pragma once

#include "engine/core/Behaviour.h"

// A control that a tutorial step points at. It starts its step when the player's profile
// has reached it; screens call TriggerStep where the step belongs.
class TutorialTargetButton : public engine::Behaviour {
public:
    // The tutorial step this target starts.
    int stepId = 0;
    // Which tutorial object it belongs to, when one object carries targets for several.
    int objectId = 0;

    // Starts the step when the profile's current step is this one; otherwise nothing.
    void TriggerStep();
};
