/*
 * Passes a steering value straight to the own bike's input, when there is one.
 */
#include "game/ride/controls/RideButtons.h"

#include "game/ride/bike/PlayerInput.h"

void RideButtons::SetSteering(float value) {
    if (PlayerInput* input = PlayerInput::instance.Get()) input->Horizontal = value;
}
