#pragma once

#include "engine/json/JsonFields.h"
#include "game/core/data/tables/TableEnums.h"

class PlayerControllerInterface;
struct PlayerGlobalParametersSO;
class GlobalVariables;

// One rider's statistics, summed from the equipped parts, and the maximum speed they give.
struct PlayerParametersSO {
    // Below this the maximum speed is never reported (km/h): everything that normalises a
    // speed divides by it, and a zero or negative top speed (steep climb with a heavy rider,
    // an off-road factor of 0, statistics not yet computed) must not reach a curve.
    static constexpr float kMinMaxSpeed = 0.1f;

    float legsPower{};
    float maxSpeed{};
    float speedLossOnTurn{};
    float mass{};
    float brakesPower{};
    float damper = 200.0f;
    float maxSteeringAngle = 50.0f;
    float maxSpeedMultiplier = 1.0f;

    // The statistic's field := value; the max-speed multiplier returns to 1 first.
    void SetStatistic(StatisticsTypes type, float value);

    // `mass` plus the tuning's base rider mass.
    float GetMass() const;
    float GetMass(const PlayerGlobalParametersSO& global) const;
    // `maxSpeed` x `maxSpeedMultiplier`, at least kMinMaxSpeed.
    float GetBaseMaxSpeed() const;

    // The top speed for the bike now: the off-road factor away from the road (unless over
    // dirt), else the slope terms of mass and damper; a controlled bike adds its MaxSpeed
    // booster; then the multiplier. At least kMinMaxSpeed.
    float GetMaxSpeed(const PlayerControllerInterface& controller) const;
    float GetMaxSpeed(const PlayerControllerInterface& controller, const PlayerGlobalParametersSO& global,
                      const GlobalVariables& constants) const;

    // Triples the brakes until the next recomputation (each call compounds).
    void MultiplyBrakesPower() { brakesPower *= 3.0f; }

    void SetMaxSpeedMultiplier(float value) { maxSpeedMultiplier = value; }
    void SetMaxSpeed(float value) { maxSpeed = value; }
    float GetLegsPower() const { return legsPower; }
    void SetLegsPower(float value) { legsPower = value; }
    float GetBrakesPower() const { return brakesPower; }
    float GetMaxSteeringAngle() const { return maxSteeringAngle; }
    float GetSpeedLossOnTurn() const { return speedLossOnTurn; }
    float GetDamper() const { return damper; }
};
ENGINE_JSON_FIELDS(PlayerParametersSO, legsPower, maxSpeed, speedLossOnTurn, mass, brakesPower, damper,
                   maxSteeringAngle, maxSpeedMultiplier)
