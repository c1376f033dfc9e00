/*
 * Decides from frame to frame whether the local bike closes in on the tracked control point and
 * the one after it, and raises the wrong-way event accordingly. Update first picks the tracked
 * point from where the bike stands, then compares the new distances with the stored ones and
 * stores the new ones for the next frame. Two events of GameController step in: the restart button
 * clears the warning and starts a grace period, and a bike put back on the course sets the point
 * and the distances anew.
 */
#include "game/ride/track/DirectionChecker.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/track/CheckpointDistance.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameController.h"

engine::Event<bool> DirectionChecker::OnChangeWrongWayState;

namespace {
const bool registered = engine::RegisterStaticReset([] { DirectionChecker::OnChangeWrongWayState.Clear(); });

const engine::Rigidbody* LocalBody() {
    const PlayerController* bike = PlayerController::Instance.Get();
    return bike ? bike->playerRigidbody.Get() : nullptr;
}
}  // namespace

void DirectionChecker::Awake() {
    // The events are static and outlive this object, so the subscriptions are kept and released in
    // OnDestroy.
    restartButton_ = GameController::OnRestartBike.Subscribe(*this, [this] { OnRestartButton(); });
    restarted_ = GameController::OnBikeRestarted.Subscribe(
        *this, [this](const PlayerController& bike, int point) { OnBikeRestarted(bike, point); });
}

void DirectionChecker::OnDestroy() {
    restartButton_.Reset();
    restarted_.Reset();
}

void DirectionChecker::OnRestartButton() {
    OnChangeWrongWayState.Raise(false);
    // A second press during the grace period starts it over.
    waitAfterRestartCounter = 0.0f;
    waitAfterRestart = true;
}

void DirectionChecker::OnBikeRestarted(const PlayerController& bike, int point) {
    // A bike put back ahead of (or behind) the tracked point would otherwise never pass it
    // again and read as riding the wrong way for the rest of the course.
    if (&bike != PlayerController::Instance.Get()) return;
    const engine::Rigidbody* body = bike.playerRigidbody.Get();
    const auto& points = CourseControlPoints(splinePoints);
    if (!body || point < 0 || static_cast<std::size_t>(point) >= points.size()) return;
    nearestPointIndex = point;
    // Keeps the next Update from choosing a starting point over the one just set.
    seeded_ = true;
    playerPos = body->position();
    MeasureCheckpoints(points, playerPos, nearestPointIndex, distanceToFirst, distanceToSecond);
}

void DirectionChecker::Update() {
    if (!CurrentSpline::Instance) return;
    const engine::Rigidbody* body = LocalBody();
    if (!body) return;
    const auto& points = CourseControlPoints(splinePoints);

    if (waitAfterRestart) {
        // Tested before the frame's time is added: with frames of 0.5 s and a wait of 1.5 s, the
        // counter reaches 2.0 on the fourth frame and the fifth ends the wait.
        if (waitAfterRestartCounter > waitAfterRestartTime) {
            waitAfterRestart = false;
            waitAfterRestartCounter = 0.0f;
        } else {
            waitAfterRestartCounter += engine::Time::deltaTime();
        }
    }

    playerPos = body->position();
    if (!seeded_ && !points.empty()) {
        nearestPointIndex = std::max(nearestPointIndex, StartingCheckpoint(points, playerPos));
        seeded_ = true;
    }
    // Past the last point's predecessor the course is over: nothing is decided any more.
    if (!HasPointAfter(points, nearestPointIndex)) return;
    const auto i = static_cast<std::size_t>(nearestPointIndex);
    const double d1 = RoundedDistance(playerPos, points[i]);
    const double d2 = RoundedDistance(playerPos, points[i + 1]);

    // Both distances must have changed. From stored values of 20.0 and 50.0, 19.5 and 49.5 clear
    // the warning, 20.5 and 49.5 mean the point was passed, and 20.5 and 50.5 are the wrong way.
    // Closer to the first but farther from the second decides nothing.
    if (d1 != distanceToFirst && d2 != distanceToSecond) {
        if (d1 <= distanceToFirst && d2 <= distanceToSecond) {
            OnChangeWrongWayState.Raise(false);
        } else if (d1 > distanceToFirst) {
            if (d2 < distanceToSecond)
                ++nearestPointIndex;
            else if (!waitAfterRestart)
                OnChangeWrongWayState.Raise(true);
        }
    }
    // Measured with the index as it is now, so after an advance the next frame compares distances
    // to the same two points.
    MeasureCheckpoints(points, playerPos, nearestPointIndex, distanceToFirst, distanceToSecond);
}
