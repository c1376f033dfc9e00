/*
 * Steers a bike along a list of points by aiming at one some way ahead and following the circular
 * arc to it. Steer moves progress_ on to the nearest point in a short window, picks the goal from
 * there, then turns the arc into a wheel angle and a share of full steer. progress_ is kept
 * between calls and DistanceAlong sums up to it, so that answer is as fresh as the last Steer or
 * SetProgress. Distances are taken on the ground plane, with height dropped.
 */
#include "app/kordavin/CoursePursuit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

using engine::Vector3;

namespace {

constexpr float kMinLookAhead = 5.0f;
constexpr float kMaxLookAhead = 14.0f;
// Seconds of travel the bike looks ahead.
constexpr float kLookAheadTime = 0.55f;
// How many points past its progress the bike may be counted as having come.
constexpr int kProgressWindow = 6;

Vector3 Level(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

CoursePursuit::Command CoursePursuit::Steer(Vector3 position, Vector3 forward, float speedKmh,
                                            float fullSteerDegrees) {
    Command command;
    if (points_.empty()) return command;
    const int count = static_cast<int>(points_.size());
    // Progress: the nearest point from the last one to a few ahead.
    int best = progress_;
    float bestSq = Level(points_[static_cast<std::size_t>(progress_)] - position).sqrMagnitude();
    // The search goes forward only and stops six points on, so Steer never lowers the progress and
    // a later stretch that passes close by cannot capture it. From progress 10 it tries points 11
    // to 16; on a tie the earlier point stays.
    for (int i = progress_ + 1; i < std::min(count, progress_ + kProgressWindow + 1); ++i) {
        float sq = Level(points_[static_cast<std::size_t>(i)] - position).sqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    progress_ = best;
    command.progress = progress_;

    // Dividing by 3.6 gives metres per second: 36 km/h is 10 m/s, so 5.5 m ahead.
    const float lookAhead =
        engine::Mathf::Clamp(speedKmh / 3.6f * kLookAheadTime, kMinLookAhead, kMaxLookAhead);
    // Near the end no point may be far enough away; the last one is then the goal.
    int goal = count - 1;
    for (int i = progress_; i < count; ++i) {
        if (Level(points_[static_cast<std::size_t>(i)] - position).magnitude() >= lookAhead) {
            goal = i;
            break;
        }
    }
    command.goal = goal;
    const Vector3 toGoal = Level(points_[static_cast<std::size_t>(goal)] - position);
    const Vector3 heading = Level(forward).normalized();
    const float distance = toGoal.magnitude();
    // On top of the goal, or facing straight up or down, there is no angle to measure, so the
    // steer stays 0.
    if (distance < 1e-3f || heading.sqrMagnitude() < 0.5f) return command;
    // Positive to the right (y up, left-handed).
    const float alpha = Vector3::SignedAngle(heading, toGoal, Vector3::up()) * engine::Mathf::Deg2Rad;
    // The arc's curvature is 2 sin(alpha) / distance. With a wheel base of 1.05, 30 degrees and 5
    // m, atan(0.21) is about 11.9 degrees.
    const float wheel = std::atan(2.0f * wheelBase_ * std::sin(alpha) / distance) * engine::Mathf::Rad2Deg;
    command.steer = fullSteerDegrees > 0.1f ? wheel / fullSteerDegrees : (wheel > 0.0f ? 1.0f : -1.0f);
    return command;
}

float CoursePursuit::DistanceAlong(Vector3 position) const {
    float along = 0.0f;
    for (int i = 1; i <= progress_ && i < static_cast<int>(points_.size()); ++i)
        along += Level(points_[static_cast<std::size_t>(i)] - points_[static_cast<std::size_t>(i - 1)])
                     .magnitude();
    (void)position;
    return along;
}

float CoursePursuit::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < points_.size(); ++i) length += Level(points_[i] - points_[i - 1]).magnitude();
    return length;
}
