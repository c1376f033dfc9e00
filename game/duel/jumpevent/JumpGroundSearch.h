#pragma once

#include <limits>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

// Finds the ground point that lies a given straight distance from the ramp's lip, one
// downward probe at a time, so that the callers spread the search over frames. The probe
// starts where the distance lies along the lip's forward line and steps back towards the
// lip by a tenth of how far the last ground point still is beyond the target (at least
// `step`), until the straight distance from the lip falls to the target.
//
// The search is bounded: it gives up after kMaxProbes probes or once the probe has passed
// back behind the lip, and it stops at once when its first probe finds no ground.
class JumpGroundSearch {
public:
    // A search gives up after this many probes (one a frame).
    static constexpr int kMaxProbes = 600;
    // How far a probe looks down.
    static constexpr float kProbeLength = 999.0f;
    // The smallest probe step: a designer step of 0 or less would never get anywhere.
    static constexpr float kMinStep = 0.01f;

    enum class Outcome { Searching, Reached, NoGround, GaveUp };

    JumpGroundSearch(engine::Vector3 lipPosition, engine::Vector3 ahead, float target, float step,
                     engine::LayerMask groundLayer);

    // Casts the next probe and returns true; returns false once the search has ended (see
    // outcome()). Wait a frame after each true.
    bool Next();

    Outcome outcome() const { return outcome_; }
    // Some probe met the ground; point() is then the last ground point met.
    bool hitGround() const { return hitGround_; }
    engine::Vector3 point() const { return point_; }
    // The straight distance from the lip to point(); the largest float before any hit.
    float lipDistance() const { return lipDistance_; }

private:
    engine::Vector3 lip_;
    engine::Vector3 ahead_;
    float target_;
    float step_;
    engine::LayerMask groundLayer_;
    float probe_;
    float lipDistance_ = std::numeric_limits<float>::max();
    engine::Vector3 point_;
    int probes_ = 0;
    bool hitGround_ = false;
    Outcome outcome_ = Outcome::Searching;
};
