#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

// A named event at a time in a clip: the animator calls the handler of that name on the
// animated object when its state's time passes it.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// What a curve of a clip drives on its object. Rotations are the local Euler angles in
// degrees; alphas are the first canvas group's or graphic's on the object.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalRotationX,
    LocalRotationY,
    LocalRotationZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    CanvasGroupAlpha,
    GraphicAlpha,
};

// One float curve of a clip: the object at `path` below the animated object (names joined
// by '/', empty for the animated object itself) and the property the curve sets, by clip time.
struct AnimationCurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;
};

// An animation: a name, a length in seconds, whether it loops, events, and float curves that
// the animator playing it samples at its state's time.
class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop = false);
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
        return std::make_shared<AnimationClip>(std::move(name), length, loop);
    }
    // The clip registered under `name` with Assets, or null (logged once).
    static std::shared_ptr<AnimationClip> Find(const std::string& name);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent e);

    // Kept ordered by path, then property; a second curve for the same path and property
    // replaces the first.
    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
    std::vector<AnimationCurveBinding> curves_;
};

}  // namespace engine
