#pragma once

#include <string>

#include "engine/math/Vector3.h"

class PlayerController;

// One measurement of a braking: from the frame the brake goes on at speed to the frame it
// comes off (or the bike stops), the braking power at the speed of the moment, the start
// and finish speeds, the time and the distance travelled, summed frame by frame along the
// bike's path.
class BrakeMeasurement {
public:
    bool isCollectingStats = false;
    // Metres.
    float distance = 0.0f;
    float brakingPower = 0.0f;
    // km/h.
    float brakingStartSpeed = 0.0f;
    float brakingFinishSpeed = 0.0f;
    // Seconds.
    float brakeTime = 0.0f;
    engine::Vector3 brakeStartPos;
    // The measurement as text, rewritten by each update.
    std::string text;

    // The frame's step: braking at a speed above 0 starts a measurement when none runs;
    // anything else ends a running one. Then a running one is updated by `frameTime`.
    void Track(bool braking, const PlayerController& hub, float frameTime);

    // Starts one (only when none runs).
    void Start(const PlayerController& hub);
    // Only while one runs.
    void Update(const PlayerController& hub, float frameTime);
    // Takes the finish speed, updates once more and stops (only while one runs).
    void End(const PlayerController& hub, float frameTime);
};
