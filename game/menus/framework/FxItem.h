#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// One flying item of a reward burst (a coin, a gem, a card): it bursts out of its start,
// spinning, then homes into its target and pops there. Its numbers are drawn from the
// engine's seeded random source. The flight and the pop's growth count game time; the pop
// also ends after scaleSpeed x 0.5 s of real time, so that an item never stays on screen
// while the time scale is 0. An item is free for its pool once it has arrived.
class FxItem : public engine::Behaviour {
public:
    // ---- state
    // Flying.
    bool isActive = false;
    engine::Vector3 targetPos;
    // Burst velocity per second; z stays 0.
    engine::Vector3 burstSpeed;
    // The item's scale at creation.
    engine::Vector3 startScale = engine::Vector3::one();
    float scaleSpeed = 1.0f;
    // The homing speed per second, which grows by `velocity` every frame.
    float actualSpeed = 0.0f;
    float velocity = 0.0f;
    // Degrees per frame.
    float rotSpeed = 0.0f;
    float scaleMultiplier = 1.0f;
    float burstXDecrease = 1.0f;
    float burstYDecrease = 1.0f;
    float rotDecrease = 1.0f;

    // Starts a flight from `position` (world) to `targetPos`, drawing the speeds from their
    // ranges and the size from [1, randomMaxScale]. A reused item's earlier pop ends here.
    void Spawn(engine::Vector3 position, engine::Vector3 target, float burstXDecreaseRate,
               float burstYDecreaseRate, float rotDecreaseRate, engine::Vector2 speedRand,
               engine::Vector2 burstXrand, engine::Vector2 burstYrand, engine::Vector2 velocityRand,
               float randomMaxScale, float popScaleSpeed, engine::Vector2 rotSpeedRand);
    // Sets isActive and the object's active state together.
    void SetActive(bool value);

    void Awake() override;
    void Update() override;

private:
    engine::Routine Pop();
    engine::Routine PopLimit();
    engine::RoutineHandle pop_;
    engine::RoutineHandle limit_;
};
