#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
struct PartsPresetSO;

// Puts the own bike on one of the test course's start points with the number keys 1 to 7
// (the map objects of that start shown, the others hidden), and applies a parts preset to
// the player's bike. Nothing in the game's flow uses it.
class RestartPlayerPoints : public engine::Behaviour {
public:
    static constexpr int kKeys = 7;

    std::vector<engine::Handle<engine::Transform>> spawnPoints;
    // One per start point, shown with it; empty entries are skipped.
    std::vector<engine::Handle<engine::GameObject>> maps;
    std::vector<std::shared_ptr<const PartsPresetSO>> partsPresets;

    void Awake() override;
    void Update() override;

    // Moves the own bike to start point `spawnPointId`, standing still. The move goes
    // through the bike's restart, so a pose pinned before it cannot pull the bike back. An
    // id without a start point is ignored with a warning.
    void RestartPlayer(int spawnPointId);
    // The player's bike takes the statistics of preset `presetId`; an id without a preset
    // is ignored with a warning.
    void SetPreset(int presetId);
};
