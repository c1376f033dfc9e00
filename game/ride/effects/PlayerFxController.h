#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class GameObject;
}

class JumpRotationController;
class PlayerController;

// The gravel spray under the rear wheel: shown while the bike moves with gravel under its
// rear wheel, its width growing with the speed.
class PlayerFxController : public engine::Behaviour {
public:
    // How far below the rear wheel's collider gravel counts, metres.
    static constexpr float kGravelRayLength = 0.5f;

    engine::Handle<engine::GameObject> gravelFx;
    engine::Handle<JumpRotationController> jumpController;
    engine::Handle<PlayerController> playerController;
    engine::LayerMask gravelCollisionLayer;
    // The spray's scale; x follows the speed.
    engine::Vector3 destScale = engine::Vector3::one();
    bool canShowGravel = false;

    void Start() override;
    void Update() override;
};
