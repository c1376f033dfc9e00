#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// A vehicle's engine-sound model: what a synthesiser of engine or drivetrain noise is fed
// each frame (a master volume, the current rpm and speed, whether the gas is pressed) and
// the rpm limit it is tuned to. It makes no sound itself; it keeps the values for tests
// and for an audio back end that renders them later.
//
// Values that are not finite are refused (the last good value stays, one warning per
// kit); the volume is clamped to 0..1 and the rpm to 0..the limit.
class EngineSoundKit : public Behaviour {
public:
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    float currentRpm() const { return currentRpm_; }
    void SetCurrentRpm(float rpm);
    float currentSpeed() const { return currentSpeed_; }
    void SetCurrentSpeed(float speed);
    bool gasPedal() const { return gasPedal_; }
    void SetGasPedal(bool pressed) { gasPedal_ = pressed; }
    float rpmLimit() const { return rpmLimit_; }
    // A limit at or below 0 is refused.
    void SetRpmLimit(float limit);
    // The rpm as a share of the limit, 0..1.
    float RpmShare() const { return currentRpm_ / rpmLimit_; }

private:
    bool Accept(float value, const char* what);

    float masterVolume_ = 1.0f;
    float currentRpm_ = 0.0f;
    float currentSpeed_ = 0.0f;
    bool gasPedal_ = false;
    float rpmLimit_ = 7000.0f;
    bool warned_ = false;
};

}  // namespace engine
