/*
 * Turns drag movement into a target rotation and eases the platform towards it each frame. The
 * pointer events only set state; Update does the turning.
 */
#include "game/menus/framework/RotateBikeInMenu.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"

void RotateBikeInMenu::Awake() {
    if (auto* turned = platform.Get()) destinationRot.y = turned->eulerAngles().y;
}

void RotateBikeInMenu::OnBeginDrag() {
    // Starting from the press position keeps the first drag frame from jumping by the distance to
    // an old pointer position.
    currentMousePos = engine::Input::mousePosition();
    isDragging = true;
}

void RotateBikeInMenu::OnEndDrag() { isDragging = false; }

void RotateBikeInMenu::OnClick() {
    if (auto* turned = platform.Get()) destinationRot = turned->eulerAngles();
}

void RotateBikeInMenu::Update() {
    engine::Transform* turned = platform.Get();
    if (!turned) return;
    // At speed 5 a 0.02 s frame covers 0.1 of the remaining turn; a 0.3 s frame gives 1.5, which
    // overshoots during a drag and is clamped to 1 otherwise.
    const float factor = engine::Time::deltaTime() * speed;
    if (isDragging) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        difference = pointer.x - currentMousePos.x;
        currentMousePos = pointer;
        destinationRot.y -= difference * posMultiplier;
    }
    const engine::Quaternion target = engine::Quaternion::Euler(destinationRot);
    turned->SetRotation(isDragging ? engine::Quaternion::LerpUnclamped(turned->rotation(), target, factor)
                                   : engine::Quaternion::Lerp(turned->rotation(), target, factor));
}
