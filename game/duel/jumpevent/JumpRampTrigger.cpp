/*
 * Latches the first entry of the own bike's rigidbody into the volume and raises onBikeReached;
 * JumpInAirTrigger polls that latch through reached().
 */
#include "game/duel/jumpevent/JumpRampTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/bike/PlayerController.h"

void JumpRampTrigger::OnTriggerEnter(engine::Collider& other) {
    if (reached_) return;
    const PlayerController* own = PlayerController::Instance.Get();
    const engine::Rigidbody* body = own ? own->GetPlayerRigidbody() : nullptr;
    // The null test comes first, so a collider without a rigidbody cannot match a missing own
    // body.
    if (!body || other.attachedRigidbody() != body) return;
    reached_ = true;
    onBikeReached.Invoke();
}
