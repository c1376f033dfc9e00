#include "game/ride/bike/PlayerInput.h"

#include "engine/core/StaticReset.h"
#include "game/ride/bike/PlayerController.h"

engine::Handle<PlayerInput> PlayerInput::instance;

namespace {
const bool registered = engine::RegisterStaticReset([] { PlayerInput::instance.Reset(); });
}  // namespace

void PlayerInput::Start() {
    if (PlayerController* hub = playerController.Get(); hub && hub->IsControlling()) instance = this;
}
