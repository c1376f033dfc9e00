#pragma once

#include <vector>

#include "engine/math/Vector3.h"

// Pure pursuit along a course's control points: the hands' steering. Each step the bike
// aims at the first point at least a look-ahead away (farther at speed) and steers along
// the arc through it; the steering asked for is that arc's wheel angle over the angle the
// bike can steer at its speed.
class CoursePursuit {
public:
    struct Command {
        // -1..1 (beyond ±1 when the bike cannot steer as tight as the course asks).
        float steer = 0.0f;
        // The point aimed at, and how far along the course the bike has come.
        int goal = 0;
        int progress = 0;
    };

    explicit CoursePursuit(std::vector<engine::Vector3> points, float wheelBase = 1.05f)
        : points_(std::move(points)), wheelBase_(wheelBase) {}

    // `position` and `forward` of the bike, its speed in km/h and the steer angle it has at
    // full steer (degrees).
    Command Steer(engine::Vector3 position, engine::Vector3 forward, float speedKmh, float fullSteerDegrees);

    // Metres along the course at the bike's progress (the control points' path length).
    float DistanceAlong(engine::Vector3 position) const;
    float Length() const;
    const std::vector<engine::Vector3>& points() const { return points_; }
    int progress() const { return progress_; }
    // After a respawn: the bike stands at that point.
    void SetProgress(int point) { progress_ = point; }

private:
    std::vector<engine::Vector3> points_;
    float wheelBase_;
    int progress_ = 0;
};
