#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// A set of animators shown or hidden together ("Show", "ShowInstant"), with an action
// once the animation has had `animationTime` seconds of real time.
class MenuVisibilityAnimController : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::Animator>> animators;
    float animationTime = 0.5f;

    // Adds the animator of `go`, when it has one.
    void ConnectAnimator(engine::GameObject* go);
    void ShowInstant();
    void Show(std::function<void()> actionAfterAnim);
    void Hide(std::function<void()> actionAfterAnim);

private:
    void Play(bool show, std::function<void()> actionAfterAnim);
    engine::Routine RunAfter(float seconds, std::function<void()> action);
};
