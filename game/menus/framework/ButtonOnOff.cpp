/*
 * Each click takes one path: flip the state, raise one event, then refresh which button is
 * interactable.
 */
#include "game/menus/framework/ButtonOnOff.h"

void ButtonOnOff::OnButtonClick() {
    const StartState old = state;
    // Stored before the event is raised, so listeners already read the new state.
    state = old == StartState::On ? StartState::Off : StartState::On;
    if (old == StartState::Off)
        buttonOnEvent.Invoke();
    else
        buttonOffEvent.Invoke();
    RefreshButton();
}

void ButtonOnOff::RefreshButton() {
    if (auto* on = buttonOn.Get()) on->SetInteractable(state == StartState::On);
    if (auto* off = buttonOff.Get()) off->SetInteractable(state == StartState::Off);
}
