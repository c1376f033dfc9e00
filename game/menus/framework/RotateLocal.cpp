/*
 * Spins the object in place each frame; an angle of 90 turns it 1.8 degrees in 0.02 s.
 */
#include "game/menus/framework/RotateLocal.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotateLocal::Update() {
    engine::Transform& t = transform();
    t.RotateAround(t.position(), t.forward(), engine::Time::deltaTime() * angle);
}
