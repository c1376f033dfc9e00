/*
 * Reads the remote scheme afresh on each call, so a changed id counts from the next call on, and
 * tells automatic schemes from manual ones.
 */
#include "game/ride/controls/ControlsScheme.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace {
bool badSchemeLogged = false;
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] { badSchemeLogged = false; });
}  // namespace

ControlsType ControlsInForce() {
    const ControlsConfig& config = FbRemoteConfig::controlsConfig;
    const ControlsType scheme = config.controlsType();
    // A scheme number unlike the raw id means the id was replaced. The flag limits this to one
    // warning until the static reset.
    if (static_cast<int>(scheme) != config.controls_id && !badSchemeLogged) {
        badSchemeLogged = true;
        engine::Debug::LogWarning("[InputController] controls_id " + std::to_string(config.controls_id) +
                                  " names no control scheme; riding with scheme 0");
    }
    return scheme;
}

bool IsAutoRide(ControlsType scheme) {
    return scheme != ControlsType::ManualRideButtonOnRight && scheme != ControlsType::ManualRideButtonOnLeft;
}
