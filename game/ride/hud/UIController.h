#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// The race scene's overlay. For now its start: it tells the ads a ride starts, waits for
// the own bike and, in a single ride, counts 3, 2, 1 in real time, starts the race itself
// and a second later starts the ride clock and the tutorial's next step.
class UIController : public engine::Behaviour {
public:
    // Told when a ride starts (the ad manager counts rides). The ads install it; without
    // it the start is only logged.
    static std::function<void()>& StartGameplay();
    // The tutorial step that follows a single ride's start: the race scene wires it to its
    // tutorial target. Without it the step is only logged.
    std::function<void()> tutorialNoOpponentButton;

    void Start() override;

private:
    engine::Routine StartRoutine();
    engine::Routine OfflineCount();
};
