/*
 * Unpacks an input record into the fields that the bike reads, and makes the controlled bike's
 * input reachable through a static handle.
 */
#include "game/ride/bike/PlayerInput.h"

#include "engine/core/StaticReset.h"
#include "game/core/data/RideRecords.h"
#include "game/ride/bike/PlayerController.h"

engine::Handle<PlayerInput> PlayerInput::instance;

namespace {
const bool registered = engine::RegisterStaticReset([] { PlayerInput::instance.Reset(); });
}  // namespace

void PlayerInput::Start() {
    if (PlayerController* hub = playerController.Get(); hub && hub->IsControlling()) instance = this;
}

void PlayerInput::UpdateInput(const PlayerInputData& data) {
    Vertical = data.v;
    Horizontal = data.h;
    // Only a value of exactly 1 sets a flag; any other number clears it.
    rearBrakeOn = data.rb == 1;
    restartBike = data.r == 1;
    fullRestartBike = data.fr == 1;
    reverse = data.rv == 1;
}
