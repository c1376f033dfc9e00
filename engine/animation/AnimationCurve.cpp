/*
 * Turns sparse keys into a value at a given time, and curves into JSON and back. The constructor,
 * AddKey and MoveKey keep finite key times in strictly rising order, which lets Evaluate find a
 * segment by binary search and Hermite divide by a duration that is not zero. Evaluate settles the
 * ends itself and hands Hermite two neighbouring keys. FromJson goes through the same constructor,
 * so loaded keys obey the same order.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool Finite(const Keyframe& k) { return std::isfinite(k.time) && std::isfinite(k.value); }

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    float dt = b.time - a.time;
    // Tested before the blend: an infinite tangent would turn the sum into infinity or NaN instead
    // of a step.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time while s runs from 0 to 1, so they are scaled by the segment's
    // duration. With flat keys (0, 0) and (2, 10), t = 0.5 gives s = 0.25 and a value of 1.5625.
    float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

// A tangent from JSON: a number, or the strings "Infinity" / "-Infinity" for steps.
bool ReadTangent(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    // Leaves `out` as the caller set it, which is 0 for a key built from time and value.
    if (it == j.end() || it->is_null()) return true;
    if (it->is_number()) {
        out = it->get<float>();
        return true;
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "Infinity") {
            out = INFINITY;
            return true;
        }
        if (s == "-Infinity") {
            out = -INFINITY;
            return true;
        }
    }
    error = std::string("key ") + key + " is not a number";
    return false;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // The sort must be stable: equal times keep their input order, so the duplicate check below
    // drops the later ones.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : keys) {
        if (!Finite(k)) continue;
        if (!keys_.empty() && keys_.back().time == k.time) continue;
        keys_.push_back(k);
    }
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Both tangents facing the segment get the line's own slope, which makes the cubic a straight
    // line: (0, 1) to (2, 5) uses 2.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN would pass both end checks below and leave the search without a right-hand key.
    if (!std::isfinite(time)) {
        Debug::LogError("Refused a non-finite time for a curve");
        return keys_.front().value;
    }
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The time is now strictly inside the curve, so both neighbours exist. A time equal to an
    // inner key makes that key the left one.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    if (!Finite(key)) return -1;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length() || !Finite(key)) return -1;
    // The key is taken out first so that its own time does not count as taken. If another key
    // holds the new time, the old key goes back to its place.
    Keyframe old = keys_[static_cast<std::size_t>(index)];
    keys_.erase(keys_.begin() + index);
    int placed = AddKey(key);
    if (placed < 0) AddKey(old);
    return placed;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

std::optional<AnimationCurve> AnimationCurve::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AnimationCurve> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        auto it = doc.find("keys");
        if (it == doc.end()) return fail("no \"keys\"");
        list = &*it;
    }
    if (!list->is_array()) return fail("\"keys\" is not a list");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& k = (*list)[i];
        std::string why;
        if (!k.is_object()) return fail("key " + std::to_string(i) + " is not an object");
        auto time = k.find("time");
        auto value = k.find("value");
        if (time == k.end() || !time->is_number() || value == k.end() || !value->is_number())
            return fail("key " + std::to_string(i) + " needs a numeric time and value");
        Keyframe key(time->get<float>(), value->get<float>());
        if (!ReadTangent(k, "inTangent", key.inTangent, why) ||
            !ReadTangent(k, "outTangent", key.outTangent, why))
            return fail("key " + std::to_string(i) + ": " + why);
        // A JSON number too large for a float, such as 1e39, can become infinite in the
        // conversion.
        if (!Finite(key)) return fail("key " + std::to_string(i) + " is out of range");
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

std::string AnimationCurve::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    // JSON has no infinity, and the library would write null, which ReadTangent takes as a missing
    // tangent, losing the step.
    auto tangent = [](float t) -> nlohmann::json {
        if (std::isfinite(t)) return t;
        return t > 0 ? "Infinity" : "-Infinity";
    };
    for (const Keyframe& k : keys_)
        list.push_back({{"time", k.time},
                        {"value", k.value},
                        {"inTangent", tangent(k.inTangent)},
                        {"outTangent", tangent(k.outTangent)}});
    return nlohmann::json{{"keys", list}}.dump();
}

}  // namespace engine
