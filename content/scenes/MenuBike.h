#pragma once

namespace engine {
class Transform;
}

namespace content {

// The main menu's bike: a platform at the origin of the 3D scene carrying a bike drawn in the
// shared menu materials (which the bike-materials controller on it textures with the equipped
// parts), seen from the side by the menu camera. Returns the platform, for the turntable.
engine::Transform& CreateMenuBike();

}  // namespace content
