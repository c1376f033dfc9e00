#pragma once

#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/json/JsonFields.h"

// One key of a tuning curve as a designer file writes it.
struct TuningKeyframe {
    float time{};
    float value{};
    float inTangent{};
    float outTangent{};
};
ENGINE_JSON_FIELDS(TuningKeyframe, time, value, inTangent, outTangent)

// A designer curve inside a tuning asset: the engine's animation curve (cubic Hermite
// between keys, end values held, keys sorted, one per time), read and written with the
// asset's own field list as {"keys": [...]}.
//
// The ride feeds it speed ratios and times every physics step, so every evaluation is
// finite and quiet: an input that is not a number reads as the first key's time, and a
// result that overflowed reads as the first key's value.
class TuningCurve {
public:
    TuningCurve() = default;
    explicit TuningCurve(std::vector<engine::Keyframe> keys);
    explicit TuningCurve(engine::AnimationCurve curve);

    static TuningCurve Linear(float t0, float v0, float t1, float v1);
    static TuningCurve Constant(float value);

    float Evaluate(float time) const;

    // Inserts a key at its place by time: its index, or -1 when a key at that time is
    // there already or the key's numbers are not finite.
    int AddKey(engine::Keyframe key);
    const std::vector<engine::Keyframe>& keys() const { return curve().keys(); }
    int length() const { return curve().length(); }
    // The first and last key times; 0 without keys.
    float FirstTime() const { return curve().firstTime(); }
    float LastTime() const { return curve().lastTime(); }
    const engine::AnimationCurve& curve() const;

    friend constexpr auto EngineJsonFields(const TuningCurve*) {
        return std::tuple{engine::JsonField("keys", &TuningCurve::keys_)};
    }

private:
    void Sync();

    // The keys as read from or written to JSON; the curve is built from them on first use.
    mutable std::vector<TuningKeyframe> keys_;
    mutable engine::AnimationCurve curve_;
    mutable bool built_ = false;
};
