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
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

}  // namespace engine
