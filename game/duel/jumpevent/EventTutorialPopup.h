#pragma once

#include "engine/core/Behaviour.h"

// The jump event's tutorial popup. For now it holds whether the tutorial may still be
// shown before an attempt, kept in the preferences store.
class EventTutorialPopup : public engine::Behaviour {
public:
    static bool canShowTutorial();
    // Stores the choice at once, so it survives the attempt that follows.
    static void canShowTutorial(bool value);
};
