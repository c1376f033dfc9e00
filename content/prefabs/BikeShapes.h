#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"

namespace content {

// Puts a visible wheel where its collider says the wheel is (GetWorldPose: sunk by the
// suspension, steered and turned by its spin) after each frame's physics.
class WheelLook : public engine::Behaviour {
public:
    engine::Handle<engine::WheelCollider> wheel;
    void LateUpdate() override;
};

// The bike's drawn shapes until a designer's meshes take their place: plain shapes that read at a
// glance in a ride. A frame and fork on the leaning part, a handlebar that steers, two
// wheels with crossed spokes that turn, and a rider (legs, body, head) who sways with the
// cranks. None of them collides; all sit on the bike's layer.
void AddBikeShapes(engine::GameObject& bike);

}  // namespace content
