#pragma once

#include "engine/core/Behaviour.h"

// A constant spin about the object's own forward axis, in game time.
class RotateLocal : public engine::Behaviour {
public:
    // ---- set in the scene recipe: degrees per second
    float angle = 0.0f;

    void Update() override;
};
