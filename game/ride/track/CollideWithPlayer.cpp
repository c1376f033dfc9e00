/*
 * Turns trigger entries into an event, but only for objects tagged "Player".
 */
#include "game/ride/track/CollideWithPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void CollideWithPlayer::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) ActionOnTrigger.Raise();
}
