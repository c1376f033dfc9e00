#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
}

// A contact relay for the effect players. It belongs to the ride's tracks, but lives with
// the sound: the effect lists hold relays, and the shared services cannot include the
// ride. Each event carries the other object's tag. Enter and exit follow the collision and
// trigger contacts of the relay's own collider; the stay event is raised each frame once
// per collider within `collisionRadius` on `collisionLayers` -- and the search runs only
// while a stay handler is subscribed.
class DetectCollision : public engine::Behaviour {
public:
    float collisionRadius = 1.0f;
    engine::LayerMask collisionLayers = engine::LayerMask(~0);
    // The colliders the last search found.
    std::vector<engine::Handle<engine::Collider>> collisions;

    engine::Event<const std::string&> OnEnter;
    engine::Event<const std::string&> OnExit;
    engine::Event<const std::string&> OnStay;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
