/*
 * Stores the values of an engine sound, passing each float through Accept first so that NaN and
 * infinity never reach the fields.
 */
#include "engine/audio/EngineSoundKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool EngineSoundKit::Accept(float value, const char* what) {
    if (std::isfinite(value)) return true;
    if (!warned_) {
        warned_ = true;
        Debug::LogWarning(std::string("[EngineSoundKit] '") + gameObject().name() + "': a " + what +
                          " that is not a number is ignored");
    }
    return false;
}

void EngineSoundKit::SetMasterVolume(float volume) {
    if (Accept(volume, "volume")) masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void EngineSoundKit::SetCurrentRpm(float rpm) {
    if (Accept(rpm, "rpm")) currentRpm_ = std::clamp(rpm, 0.0f, rpmLimit_);
}

void EngineSoundKit::SetCurrentSpeed(float speed) {
    if (Accept(speed, "speed")) currentSpeed_ = speed;
}

void EngineSoundKit::SetRpmLimit(float limit) {
    // The limit stays above 0 because RpmShare divides by it.
    if (!Accept(limit, "rpm limit") || limit <= 0.0f) return;
    rpmLimit_ = limit;
    // A lowered limit pulls the stored rpm down with it, so RpmShare cannot exceed 1: 6500 rpm
    // under a new limit of 5000 becomes 5000.
    currentRpm_ = std::min(currentRpm_, rpmLimit_);
}

}  // namespace engine
