/*
 * At Start finds the button and subscribes PlayFx to its clicks; without a button nothing is
 * hooked, and without an animator the click still plays its sound.
 */
#include "game/services/sound/ButtonClickFx.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/services/sound/SoundsController.h"

void ButtonClickFx::Start() {
    if (!btn.Get()) btn = engine::Handle<engine::Button>(GetComponent<engine::Button>());
    if (engine::Button* button = btn.Get()) button->onClick.AddListener(*this, [this] { PlayFx(); });
}

void ButtonClickFx::PlayFx() {
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Click");
    SoundsController::Play("menu_click");
}
