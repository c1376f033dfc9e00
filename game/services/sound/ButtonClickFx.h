#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

// A button's click sound ("menu_click") and click animation (trigger "Click").
class ButtonClickFx : public engine::Behaviour {
public:
    engine::Handle<engine::Animator> anim;
    // The button on the same object when not set.
    engine::Handle<engine::Button> btn;

    void Start() override;
    void PlayFx();
};
