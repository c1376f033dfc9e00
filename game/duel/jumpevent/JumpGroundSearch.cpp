/*
 * Runs the ground search as a small state machine. The constructor aims the first probe at the
 * target distance; the caller repeats Next until it returns false, then reads the outcome.
 */
#include "game/duel/jumpevent/JumpGroundSearch.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace {
// The probe steps back by this share of how far the last ground point still is beyond the target.
constexpr float kApproach = 0.1f;
}  // namespace

JumpGroundSearch::JumpGroundSearch(engine::Vector3 lipPosition, engine::Vector3 ahead, float target,
                                   float step, engine::LayerMask groundLayer)
    : lip_(lipPosition),
      ahead_(ahead),
      target_(target),
      step_(std::max(step, kMinStep)),
      groundLayer_(groundLayer),
      probe_(target),
      point_(lipPosition) {}

bool JumpGroundSearch::Next() {
    if (outcome_ != Outcome::Searching) return false;
    // The distance starts at the largest float, so the first call passes this test and casts a
    // probe.
    if (!(target_ < lipDistance_)) {
        outcome_ = Outcome::Reached;
        return false;
    }
    if (probes_ >= kMaxProbes || probe_ < 0.0f) {
        outcome_ = Outcome::GaveUp;
        return false;
    }
    ++probes_;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(lip_ + ahead_ * probe_, engine::Vector3::down(), hit, kProbeLength,
                                 groundLayer_)) {
        point_ = hit.point;
        lipDistance_ = engine::Vector3::Distance(lip_, hit.point);
        hitGround_ = true;
    } else if (!hitGround_) {
        outcome_ = Outcome::NoGround;
        return false;
    }
    // With a target of 50 and a ground point 54 away, the probe steps back 0.4; at 50.5 the share
    // is only 0.05, so a step of 0.1 takes over.
    probe_ -= std::max(kApproach * (lipDistance_ - target_), step_);
    return true;
}
