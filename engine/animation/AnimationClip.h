#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named event at a time in a clip: the animator calls the handler of that name on the
// animated object when its state's time passes it.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// An animation: a name, a length in seconds and whether it loops. The poses it would
// drive are not modelled; what the game reads of a clip is its length.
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

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
