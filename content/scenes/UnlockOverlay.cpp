/*
 * Puts a lock image over a target and gives the target an animator that fades the image out on a
 * trigger. The controller and its clip are built on first use and shared by every overlay, so a
 * change to either affects them all.
 */
#include "content/scenes/UnlockOverlay.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace content {

namespace {

constexpr float kUnlockSeconds = 0.8f;
constexpr const char* kUnlockLock = "UnlockLock";

std::shared_ptr<const engine::AnimatorController> UnlockController() {
    static const auto controller = [] {
        auto clip = engine::AnimationClip::Create("unlock", kUnlockSeconds);
        // The curve finds its image by the name of the child, so AddUnlockOverlay must use the
        // same constant. Alpha falls evenly from 1 to 0: at 0.4 s it is 0.5.
        clip->SetCurve(kUnlockLock, engine::AnimatedProperty::GraphicAlpha,
                       engine::AnimationCurve::Linear(0.0f, 1.0f, kUnlockSeconds, 0.0f));
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Unlock";
        c->parameters.push_back({UnlockOverlay::kTrigger, engine::AnimatorParameterType::Trigger});
        // Idle has no clip, so the lock stays as it is until the trigger fires. Unlock has no way
        // out, so the fade is not undone.
        c->states.push_back(
            {"Idle",
             nullptr,
             1.0f,
             {},
             {{"Unlock", {{engine::AnimatorCondition::Mode::If, UnlockOverlay::kTrigger, 0.0f}}}}});
        c->states.push_back({"Unlock", clip, 1.0f, {}, {}});
        return c;
    }();
    return controller;
}

}  // namespace

UnlockOverlay AddUnlockOverlay(engine::Transform& target) {
    engine::RectTransform& lock = engine::ui::CreateStretched(kUnlockLock, target);
    lock.gameObject().AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* animator = target.gameObject().AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(UnlockController());
    UnlockOverlay overlay;
    overlay.lock = &lock.gameObject();
    overlay.animator = animator;
    overlay.clip = UnlockController()->FindState("Unlock")->clip;
    return overlay;
}

}  // namespace content
