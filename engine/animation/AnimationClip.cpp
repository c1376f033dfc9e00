/*
 * Builds clips for an animator to play, finding each new event's or curve's sorted place before
 * inserting it, so playback can walk both lists as they stand. A length that is negative or not
 * finite becomes 0.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Assets.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0.0f ? length : 0.0f), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Find(const std::string& name) {
    return Assets::FindOrWarn<AnimationClip>("animation clip", name);
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // The search lands after events of equal time, so those fire in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    auto at = std::find_if(curves_.begin(), curves_.end(), [&](const AnimationCurveBinding& b) {
        return b.path != path ? b.path > path : b.property >= property;
    });
    if (at != curves_.end() && at->path == path && at->property == property) {
        at->curve = std::move(curve);
        return;
    }
    curves_.insert(at, AnimationCurveBinding{std::move(path), property, std::move(curve)});
}

}  // namespace engine
