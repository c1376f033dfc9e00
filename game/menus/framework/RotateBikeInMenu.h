#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// The bike preview's turntable: a horizontal drag turns the platform, a tap stops it where
// it is. The platform eases towards its target yaw on scaled game time, so it stands still
// while the time scale is 0. While dragging the easing factor is not clamped and may
// overshoot when a frame is long; the feel of the drag depends on it.
class RotateBikeInMenu : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::Transform> platform;
    // The rate of the easing, per second.
    float speed = 5.0f;
    // Degrees of yaw per pixel of drag.
    float posMultiplier = 0.1f;

    engine::Vector3 destinationRot;
    bool isDragging = false;
    engine::Vector3 currentMousePos;
    // The pointer's horizontal move in the last frame, in pixels.
    float difference = 0.0f;

    // Bound to the preview's pointer events.
    void OnBeginDrag();
    void OnEndDrag();
    void OnClick();

    void Awake() override;
    void Update() override;
};
