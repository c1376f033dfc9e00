#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ListenerList.h"

namespace engine {
class Toggle;
}

// The jump event's tutorial popup, shown before each attempt's countdown while the player
// has not ticked its toggle. The choice is kept in the preferences store at once, so it
// holds from the next attempt on, across runs.
class EventTutorialPopup : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // Ticked: the tutorial is not shown again.
    engine::Handle<engine::Toggle> tutorialToggle;

    static bool canShowTutorial();
    static void canShowTutorial(bool value);

    // Shows the stored choice on the toggle without taking it as a change.
    void Awake() override;
    void OnDestroy() override;
    // The toggle's change.
    void OnToggleValueChanged(bool ticked);

private:
    engine::ListenerList<bool>::ListenerId toggleListener_ = 0;
};
