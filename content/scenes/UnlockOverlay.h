#pragma once

#include <memory>
#include <string>

namespace engine {
class Animator;
class AnimationClip;
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// What an unlock animation needs on the object it unlocks: a lock overlay over it (not a
// click target) and an animator whose trigger "unlock" plays a clip fading the overlay out.
struct UnlockOverlay {
    engine::GameObject* lock = nullptr;
    engine::Animator* animator = nullptr;
    std::shared_ptr<engine::AnimationClip> clip;
    static constexpr const char* kTrigger = "unlock";
};

// Adds the overlay "UnlockLock" and the animator to `target`.
UnlockOverlay AddUnlockOverlay(engine::Transform& target);

}  // namespace content
