/*
 * Keeps a curve in two forms, the plain keys that JSON reads and writes and the engine curve that
 * evaluates. Keys are the source until the curve is first needed; after that the curve leads, and
 * Sync copies it back to the keys.
 */
#include "game/core/config/TuningCurve.h"

#include <cmath>

TuningCurve::TuningCurve(std::vector<engine::Keyframe> keys)
    : TuningCurve(engine::AnimationCurve(std::move(keys))) {}

TuningCurve::TuningCurve(engine::AnimationCurve curve) : curve_(std::move(curve)), built_(true) { Sync(); }

TuningCurve TuningCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope becomes 0. From (0, 1) to (10, 6) it is 0.5,
    // and using it for both tangents keeps the Hermite segment straight.
    float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return TuningCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

TuningCurve TuningCurve::Constant(float value) { return TuningCurve({{0.0f, value, 0.0f, 0.0f}}); }

const engine::AnimationCurve& TuningCurve::curve() const {
    if (!built_) {
        built_ = true;
        std::vector<engine::Keyframe> keys;
        keys.reserve(keys_.size());
        for (const auto& k : keys_) keys.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
        curve_ = engine::AnimationCurve(std::move(keys));
    }
    return curve_;
}

void TuningCurve::Sync() {
    keys_.clear();
    for (const auto& k : curve_.keys()) keys_.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

int TuningCurve::AddKey(engine::Keyframe key) {
    // Build first: otherwise keys loaded from JSON would be missing from the curve, and Sync would
    // erase them.
    curve();
    int index = curve_.AddKey(key);
    if (index >= 0) Sync();
    return index;
}

float TuningCurve::Evaluate(float time) const {
    const auto& c = curve();
    if (c.length() == 0) return 0.0f;
    if (!std::isfinite(time)) time = c.firstTime();
    float v = c.Evaluate(time);
    return std::isfinite(v) ? v : c.keys().front().value;
}
