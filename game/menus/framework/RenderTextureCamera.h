#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}

// A camera that draws a 3D preview into a UI texture, switched on and off with its menu.
// Switching off waits 1 s of game time, so that a preview stays drawn while a menu above
// it slides in; with the time scale at 0 the switch-off waits too.
class RenderTextureCamera : public engine::Behaviour {
public:
    engine::Handle<engine::Camera> camera;
    // The pending delayed switch-off; not running when none is pending.
    engine::RoutineHandle DisableDelayedCoroutine;

    // On: cancels a pending switch-off and enables the camera at once. Off: starts the
    // delayed switch-off unless one is pending. A destroyed camera is left alone.
    void SetState(bool value);

private:
    engine::Routine DisableDelayed();
};
