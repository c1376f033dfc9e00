/*
 * Turns physics contacts into events that carry the other object's tag. Collision and trigger
 * callbacks both end in OnEnter and OnExit, while OnStay comes from a sphere search in Update.
 */
#include "game/services/sound/DetectCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {
// A collision without a game object gives an empty tag; the event is still raised.
std::string TagOf(const engine::Collision& collision) {
    return collision.gameObject ? collision.gameObject->tag() : std::string();
}
}  // namespace

void DetectCollision::Update() {
    // With no subscriber `collisions` is left as the last search filled it.
    if (!OnStay.HasSubscribers()) return;
    collisions.clear();
    for (engine::Collider* found :
         engine::Physics::OverlapSphere(transform().position(), collisionRadius, collisionLayers))
        collisions.emplace_back(found);
    // Handlers may change the scene: each collider is looked at again before it is told of.
    const auto snapshot = collisions;
    for (const auto& handle : snapshot)
        if (engine::Collider* c = handle.Get()) OnStay.Raise(c->gameObject().tag());
}

void DetectCollision::OnCollisionEnter(const engine::Collision& collision) {
    OnEnter.Raise(TagOf(collision));
}
void DetectCollision::OnCollisionExit(const engine::Collision& collision) { OnExit.Raise(TagOf(collision)); }
void DetectCollision::OnTriggerEnter(engine::Collider& other) { OnEnter.Raise(other.gameObject().tag()); }
void DetectCollision::OnTriggerExit(engine::Collider& other) { OnExit.Raise(other.gameObject().tag()); }
