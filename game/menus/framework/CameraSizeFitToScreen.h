#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

// Keeps an orthographic camera at one world unit per screen pixel: each frame its size
// becomes half the screen's height in pixels.
class CameraSizeFitToScreen : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::Camera> cam;

    void Update() override;
};
