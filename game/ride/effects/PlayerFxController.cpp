/*
 * Decides each frame whether the rear wheel is moving over gravel, and shows or hides the spray to
 * match. Start records the spray's scale, and Update then replaces only its x with a width looked
 * up for the current speed, so height and depth stay as they were.
 */
#include "game/ride/effects/PlayerFxController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/TemplateCheck.h"
#include "game/ride/bike/bicycle_code.h"

void PlayerFxController::Start() {
    ride::TemplateCheck check(*this, "PlayerFxController");
    check.Require(gravelFx, "gravelFx");
    check.Require(playerController, "playerController");
    if (PlayerController* hub = playerController.Get())
        check.Require(hub->bicycleCode, "playerController.bicycleCode");
    if (!check.ok()) return;
    destScale = gravelFx->transform().localScale();
}

void PlayerFxController::Update() {
    engine::GameObject* spray = gravelFx.Get();
    PlayerController* hub = playerController.Get();
    if (!spray || !hub || !hub->bicycleCode) return;
    const float speed = hub->PlayerSpeed;
    canShowGravel = false;
    // A standing bike or a non-finite speed skips the ray, so canShowGravel stays false and the
    // spray is hidden below.
    if (speed > 0.0f && std::isfinite(speed)) {
        if (const engine::WheelCollider* rear = hub->bicycleCode->coll_rearWheel.Get()) {
            const engine::Transform& wheel = rear->transform();
            ++hub->counters.queries;
            // The ray follows the wheel's own down axis, so it tilts with the bike.
            canShowGravel = engine::Physics::Raycast(wheel.position(), -wheel.up(), kGravelRayLength,
                                                     gravelCollisionLayer);
        }
    }
    if (spray->activeSelf() != canShowGravel) spray->SetActive(canShowGravel);
    if (!canShowGravel) return;
    const float width = PlayerParameters::GetGlobalConfig()->GetGravelScale(speed);
    // A non-finite width leaves the spray visible at its last scale.
    if (!std::isfinite(width)) return;
    destScale.x = width;
    spray->transform().SetLocalScale(destScale);
}
