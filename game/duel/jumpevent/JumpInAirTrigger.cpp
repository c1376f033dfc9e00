/*
 * Once the lip has been reached, checks on each physics step whether the own bike is falling with
 * ground in range, then latches and raises onBikeDescending.
 */
#include "game/duel/jumpevent/JumpInAirTrigger.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/bike/PlayerController.h"

void JumpInAirTrigger::FixedUpdate() {
    if (fired_) return;
    const JumpRampTrigger* lip = ramp.Get();
    if (!lip || !lip->reached()) return;
    const PlayerController* own = PlayerController::Instance.Get();
    const engine::Rigidbody* body = own ? own->GetPlayerRigidbody() : nullptr;
    // A rising or level bike is skipped, so the ramp close below at take-off cannot fire it.
    if (!body || body->velocity().y >= 0.0f) return;
    if (!engine::Physics::Raycast(body->position(), engine::Vector3::down(), triggerHeight, groundLayer))
        return;
    fired_ = true;
    onBikeDescending.Invoke();
}
