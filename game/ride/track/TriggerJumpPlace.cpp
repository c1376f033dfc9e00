/*
 * Starts a jump on the bike behind a "Player" collider, after handing that bike this place's
 * ground-distance curve and wind sound setting.
 */
#include "game/ride/track/TriggerJumpPlace.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/sound/PlayerSoundController.h"

void TriggerJumpPlace::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    // With a rigid body the hub must sit on the body's own object; without one it is searched for
    // upwards from the collider.
    PlayerController* hub = body ? body->gameObject().GetComponent<PlayerController>()
                                 : other.gameObject().GetComponentInParent<PlayerController>();
    // Only a bike that carries a rider jumps.
    biker_logic_mecanim* rider = hub ? hub->bikeAnim.Get() : nullptr;
    if (!rider) return;
    // Both settings go in before StartJump; a bike without either controller still jumps.
    if (JumpRotationController* jump = hub->jumpController.Get())
        jump->SetDistanceToGroundCurveIndex(distToGroundCurveIndex);
    if (PlayerSoundController* sounds = hub->playerSoundController.Get())
        sounds->UseWindJumpCurve(useJumpWindSoundCurve);
    rider->StartJump(simulateJump, kFallDetectionDelay, true, 0.0f, 0.0f, 0.0f);
}
