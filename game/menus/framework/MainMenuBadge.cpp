/*
 * Keeps a badge's availability (its object) apart from its presentation (the animator's bool), so
 * a badge can be available yet withdrawn. The rotation passes itself in through Init.
 */
#include "game/menus/framework/MainMenuBadge.h"

#include <string>

#include "engine/render/Assets.h"
#include "game/menus/framework/BadgeRotationController.h"

bool MainMenuBadge::isActive() const {
    const engine::GameObject* badge = badgeGO.Get();
    return badge && badge->activeSelf();
}

void MainMenuBadge::SetState(bool value) {
    if (engine::GameObject* badge = badgeGO.Get()) badge->SetActive(value);
    // After the switch, since a recount before it would still see the old state; before Init there
    // is no rotation to tell.
    if (BadgeRotationController* rotation = controller.Get()) rotation->RefreshBadgesActive();
}

void MainMenuBadge::SetAnim(bool value) {
    if (engine::Animator* presentation = animator.Get()) presentation->SetBool("show", value);
}

float MainMenuBadge::GetHideTime() const {
    if (hideAnimation) return hideAnimation->length();
    engine::Assets::WarnOnce(
        "badge hide clip:" + std::to_string(GetInstanceID()),
        "[MainMenuBadge] '" + gameObject().name() + "' has no hide clip; it hides at once");
    return 0.0f;
}

void MainMenuBadge::Init(BadgeRotationController& rotation) {
    controller = engine::Handle<BadgeRotationController>(&rotation);
}
