#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class TutorialTargetButton;

// One step of the tutorial as designers set it: its id and whether it holds the game
// while it shows.
struct TutorialStepData {
    int id = 0;
    bool pauseGame = false;
};

// The tutorial: it runs the step the profile has reached (Prefs::data->currentTutorialStep)
// when the screen that step belongs to asks for it. The ride and the duel ask it whether a
// step holds the game.
class MainTutorialController : public engine::Behaviour {
public:
    // The controller of the scene; none outside the tutorial's scenes.
    static engine::Handle<MainTutorialController> instance;

    std::vector<TutorialStepData> steps;
    // A tutorial step runs.
    bool tutorialActive = false;
    // Its overlay shows.
    bool tutorialVisible = false;
    // The step running, -1 for none.
    int activeStep = -1;
    // The targets the tutorial's steps point at.
    std::vector<engine::Handle<TutorialTargetButton>> targets;
    // A step started; carries its id.
    engine::Event<int> OnStepStarted;

    void Awake() override;
    void OnDestroy() override;

    // Starts the profile's current step when it is `stepId`; otherwise nothing.
    void TriggerStep(int stepId);
    // The tutorial is active and shows, and the profile's current step holds the game.
    bool GamePaused() const;
    void AddTarget(TutorialTargetButton& target);

private:
    void StartStep(int stepId);
};
