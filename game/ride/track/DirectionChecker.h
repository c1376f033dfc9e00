#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

class PlayerController;

// Watches the local bike along the course and tells whether it rides the wrong way: away
// from both the control point ahead and the one after it. The point ahead advances when
// the bike has passed it (away from it, closing on the next), never back, and is set anew
// whenever the bike is put back on the course.
class DirectionChecker : public engine::Behaviour {
public:
    // true: the bike rides the wrong way; false: it does not (any more). Raised again on
    // every frame that meets its condition.
    static engine::Event<bool> OnChangeWrongWayState;

    static constexpr double kUnmeasured = 999.0;

    int nearestPointIndex = 0;
    double distanceToFirst = kUnmeasured;
    double distanceToSecond = kUnmeasured;
    // The grace period after the restart button: no warning until it has run out.
    bool waitAfterRestart = false;
    float waitAfterRestartCounter = 0.0f;
    float waitAfterRestartTime = 1.5f;
    engine::Vector3 playerPos;
    std::vector<engine::Vector3> splinePoints;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRestartButton();
    void OnBikeRestarted(const PlayerController& bike, int point);
    // Whether the index has been set from where the bike stands.
    bool seeded_ = false;
    engine::Subscription restartButton_;
    engine::Subscription restarted_;
};
