#pragma once

#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class PlayerController;

namespace content {

// The bike template, the player's and the opponent's alike (values in README.md beside
// it). Its physics component starts switched off: the controls, the tests or the runner
// switch it on.
const engine::Prefab& BikePrefab();

// The template's resource path.
inline constexpr const char* kBikePrefabPath = "Prefabs/Bike";
// Every template among the resources: the bike's, the ragdoll's and the age window's.
void RegisterPrefabs();

// A bike placed at a pose before its hooks run (so that it remembers that pose as its
// start), returning its hub.
PlayerController& SpawnBike(engine::Vector3 position, engine::Quaternion rotation);

}  // namespace content
