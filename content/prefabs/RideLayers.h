#pragma once

#include "engine/physics/LayerMask.h"

namespace content {

// The layers of the ride's surfaces and of the bikes. The bikes sit on their own layer,
// outside every ground mask, so that no ground test or wheel ray meets the bike itself.
namespace layers {
constexpr int Ground = 8;  // off-road ground, ramps
constexpr int Road = 9;    // the road surfaces (the dirt test's layer)
constexpr int Bike = 10;
constexpr int Gravel = 11;  // gravel strips (the gravel spray's layer)
}  // namespace layers

// What the wheels, the terrain ray and the ground test stand on.
inline engine::LayerMask RideGroundMask() {
    return engine::LayerMask::Of({layers::Ground, layers::Road, layers::Gravel});
}

// Gives the layers above their names (names are per engine).
void NameRideLayers();

}  // namespace content
