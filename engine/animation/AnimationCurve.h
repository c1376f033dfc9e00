#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite
    // tangent makes the segment a step that holds the left key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

// A keyframed curve: cubic Hermite between keys, the end values held outside the keys,
// a single key is a constant, no keys give 0. Keys are kept sorted by time, at most one
// per time.
//
// As a designer asset it is JSON: {"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":0},…]}
// (a bare array of keys is accepted too; missing tangents are 0).
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; of several keys with one time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // A non-finite time is refused with a logged error and reads the first key's value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }
    // The index of the new key, or -1 when a key already has that time (or it is not finite).
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces a key (it may move in time); the index it lands on, or -1 if refused.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys) { *this = AnimationCurve(std::move(keys)); }
    float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Reads a curve; on failure the reason goes to `error` (when given).
    static std::optional<AnimationCurve> FromJson(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
