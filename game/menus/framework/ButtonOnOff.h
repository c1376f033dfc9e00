#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Selectable.h"

// A switch of two buttons: only the button of the current state can be pressed, and a press
// flips the state and raises the event of the state left.
class ButtonOnOff : public engine::Behaviour {
public:
    enum class StartState { On = 0, Off = 1 };

    // ---- set in the scene recipe
    StartState state = StartState::On;
    engine::Handle<engine::Button> buttonOn;
    engine::Handle<engine::Button> buttonOff;
    // Raised when the switch leaves Off, and when it leaves On.
    engine::ListenerList<> buttonOnEvent;
    engine::ListenerList<> buttonOffEvent;

    // Bound to both buttons.
    void OnButtonClick();
    void RefreshButton();

    void Awake() override { RefreshButton(); }
};
