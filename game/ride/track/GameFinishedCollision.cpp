/*
 * Turns trigger contacts into finishes: a contact is traced to the bike that owns the collider,
 * and only a bike not yet in finished_ raises the two events.
 */
#include "game/ride/track/GameFinishedCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/track/GameController.h"

engine::Handle<GameFinishedCollision> GameFinishedCollision::instance;

namespace {

const bool registered = engine::RegisterStaticReset([] { GameFinishedCollision::instance.Reset(); });

// The bike a collider belongs to: the object of its rigid body, else its own root.
engine::GameObject& BikeOf(engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
    return collider.transform().root().gameObject();
}

}  // namespace

void GameFinishedCollision::Awake() { instance = this; }

bool GameFinishedCollision::HasFinished(const engine::Object& bike) const {
    for (const auto& f : finished_)
        if (f.Get() == &bike) return true;
    return false;
}

void GameFinishedCollision::OnTriggerEnter(engine::Collider& other) {
    // The tag is read from the collider's own object, not from the bike's root.
    if (!other.gameObject().CompareTag("Player")) return;
    engine::GameObject& bike = BikeOf(other);
    if (HasFinished(bike)) return;
    // Recorded before the events are raised, so a contact that arrives while a handler runs finds
    // the bike already finished.
    finished_.emplace_back(&bike);
    GameController::OnGameFinished.Raise(GameController::gameTime);
    triggerPlayerAction.Raise();
}
