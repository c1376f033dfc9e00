#include "game/menus/framework/MainMenuBadge.h"

#include "game/menus/framework/BadgeRotationController.h"

bool MainMenuBadge::isActive() const {
    const engine::GameObject* badge = badgeGO.Get();
    return badge && badge->activeSelf();
}

void MainMenuBadge::SetState(bool value) {
    if (engine::GameObject* badge = badgeGO.Get()) badge->SetActive(value);
    if (BadgeRotationController* rotation = controller.Get()) rotation->RefreshBadgesActive();
}

void MainMenuBadge::SetAnim(bool value) {
    if (engine::Animator* presentation = animator.Get()) presentation->SetBool("show", value);
}

void MainMenuBadge::Init(BadgeRotationController& rotation) {
    controller = engine::Handle<BadgeRotationController>(&rotation);
}
