#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/RagdollObjects.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "tests/game/ride/RideTestSupport.h"

namespace ride_test {

inline biker_logic_mecanim& Rider(PlayerController& hub) { return *hub.bikeAnim; }
inline PlayerStateController& Pedals(PlayerController& hub) { return *hub.bikeAnim->playerStateController; }
inline engine::Animator& RiderAnimator(PlayerController& hub) { return *hub.bikeAnim->myAnimator; }
inline PlayerGlobalParametersSO& Global() { return *PlayerParameters::GetGlobalConfig(); }
inline float BaseMax(PlayerController& hub) {
    return PlayerParameters::GetConfig(hub.IsControlling())->GetBaseMaxSpeed();
}

// The template bike held still for tests of what reads it: its physics and ground test
// switched off, so that the speed and the ground flag are the test's to set.
class HeldBikeTest : public RideTest {
protected:
    PlayerController& HeldBike(engine::Vector3 at = {0.0f, 1.0f, 0.0f}) {
        PlayerController& hub = Bike(at);
        Step(2);  // the start-up of every component
        hub.bicycleCode->SetEnabled(false);
        hub.jumpController->SetEnabled(false);
        hub.jumpController->isOnGround = true;
        return hub;
    }
    static void SetGround(PlayerController& hub, bool onGround) { hub.jumpController->isOnGround = onGround; }
    // Runs exactly one physics step (and the frames it takes).
    void OneStep() { StepPhysics(1); }
};

}  // namespace ride_test
