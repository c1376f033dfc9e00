#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
}

// A trigger before a ramp's lip: a bike entering it gets the jump's ground-distance curve,
// its wind sound curve and a jump started.
class TriggerJumpPlace : public engine::Behaviour {
public:
    engine::Handle<engine::BoxCollider> boxCollider;
    // True on flat ground: the rider's jump makes the take-off itself.
    bool simulateJump = false;
    int distToGroundCurveIndex = 0;
    bool useJumpWindSoundCurve = true;

    // The fall-detection delay of a jump started here.
    static constexpr float kFallDetectionDelay = 0.5f;

    void OnTriggerEnter(engine::Collider& other) override;
};
