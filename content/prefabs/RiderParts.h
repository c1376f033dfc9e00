#pragma once

#include <memory>

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
struct AnimatorController;
}  // namespace engine

class PlayerController;

namespace content {

// The rider, the cranks and pedals, the gravel spray and the ride sounds of the bike
// template (values in README.md beside it), added to a bike whose physics, hub and ground
// test are built; wires the hub's rider and sound references.
void AddRiderAndRideEffects(engine::GameObject& root, PlayerController& hub);

// The ragdoll that replaces a fallen rider: the rider's eleven bones, no joints (headless
// nothing simulates them).
const engine::Prefab& RiderRagdollPrefab();
inline constexpr const char* kRiderRagdollPrefabPath = "Prefabs/RiderRagdoll";

// The rider's animator controller: riding, jump start, soft and hard landing on "jump".
std::shared_ptr<const engine::AnimatorController> RiderAnimatorController();

// The sound list the ride sounds play from.
inline constexpr const char* kBikeSoundsPath = "Sounds/BikeSounds";

}  // namespace content
