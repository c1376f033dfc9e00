/*
 * Answers the bike queries straight from public fields that a test sets, so a getter under test
 * sees exactly the chosen state. The defaults describe a controlled bike on the ground with zero
 * speed, pitch and road distance.
 */
#pragma once

#include <map>

#include "game/core/config/PlayerControllerInterface.h"

// A bike hub with plain values, for the statistics and tuning getters.
struct FakeBike : PlayerControllerInterface {
    bool controlling = true;
    float speed = 0.0f;
    float angle = 0.0f;
    std::map<BoosterEffectType, float> bonuses;
    bool dirt = false;
    float roadDistance = 0.0f;
    bool grounded = true;
    float airTime = 0.0f;
    bool rearBrake = false;
    engine::Vector3 position;
    // Mutable because the const IsAboveDirtRoad counts its calls here.
    mutable int dirtQueries = 0;

    bool IsControlling() const override { return controlling; }
    float GetPlayerSpeed() const override { return speed; }
    float GetAngleClamped() const override { return angle; }
    // A type without an entry gives 0, and find adds nothing to the map.
    float GetBoosterBonus(BoosterEffectType type) const override {
        auto it = bonuses.find(type);
        return it == bonuses.end() ? 0.0f : it->second;
    }
    bool IsAboveDirtRoad() const override {
        ++dirtQueries;
        return dirt;
    }
    float GetRoadDistance() const override { return roadDistance; }
    bool isOnGround() const override { return grounded; }
    float timeInAir() const override { return airTime; }
    bool rearBrakeOn() const override { return rearBrake; }
    engine::Vector3 Position() const override { return position; }
};
