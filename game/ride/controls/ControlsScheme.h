#pragma once

#include "game/core/remote/RemoteConfigRecords.h"

// The control scheme in force: the remote "controls_id", which the debug panel may
// overwrite at run time. An id outside the schemes reads as scheme 0 (automatic throttle,
// a steering button on each side), logged once, so the ride stays playable.
ControlsType ControlsInForce();

// Whether the scheme pedals by itself: all but the two with an accelerate button.
bool IsAutoRide(ControlsType scheme);
