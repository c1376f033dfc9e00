#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
}

class FxItem;

// The reward effect: a burst of items (coins, gems, cards) released one after another from a
// point, each flying into a counter. Items come from a pool that grows as needed and is never
// destroyed; an item that has arrived is free again. A missing template or end point skips
// the burst, logged once.
class FxSpawner : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // The template of one flying item; its root carries the FxItem.
    std::optional<engine::Prefab> fxItem;
    engine::Handle<engine::Transform> endPos;
    engine::Handle<engine::Transform> startPos;
    // Items per burst when no count is given.
    int numberOfObjects = 0;
    // Seconds of game time over which one burst's items are released.
    float timeOfSpawning = 0.0f;
    // Ranges (min, max) and decay rates handed to each item.
    engine::Vector2 speedRand{10.0f, 20.0f};
    float burstXDecrease = 1.0f;
    engine::Vector2 burstXrand{-100.0f, 100.0f};
    float burstYDecrease = 1.0f;
    engine::Vector2 burstYrand{50.0f, 200.0f};
    float rotDecrease = 1.0f;
    engine::Vector2 velocityRand{40.0f, 50.0f};
    // Degrees per frame.
    engine::Vector2 rotSpeedRand{150.0f, 300.0f};
    // The upper bound of the items' size factor; the lower bound is 1.
    float randomMaxScale = 1.0f;
    // The pop's growth rate; half of it is the pop's time limit in seconds.
    float scaleSpeed = 1.0f;

    // ---- state: the pool
    std::vector<engine::Handle<FxItem>> fxItems;

    // Bursts `customCount` items, or numberOfObjects when customCount is not above 0, from
    // `newStartPos` when given (it then stays the start), activating the spawner's object.
    void Spawn(engine::Transform* newStartPos = nullptr, int customCount = 0);

private:
    engine::Routine Burst(int count);
    // The first pooled item that is not flying, or a new one from the template.
    FxItem* FreeItem();
};
