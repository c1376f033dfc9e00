/*
 * Stores a rider's statistics by number and derives the top speed from them, the bike's current
 * situation and the shared tuning. GetMaxSpeed picks an off-road or a slope formula, adds the
 * booster, applies the multiplier and passes the result through Floored, so callers can divide by
 * it. The short overloads fetch the shared tuning and constants; the long ones work only on what
 * they are given.
 */
#include "game/core/config/PlayerParametersSO.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/core/config/PlayerControllerInterface.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"

namespace {

// The finite test is needed because NaN compares false with the minimum and would pass; infinity
// also becomes the minimum.
float Floored(float v) {
    if (!std::isfinite(v) || v < PlayerParametersSO::kMinMaxSpeed) return PlayerParametersSO::kMinMaxSpeed;
    return v;
}

// One slope term; a zero divisor in the tuning drops the term rather than dividing by it.
float SlopeTerm(float k, float value, float offset, float modifier) {
    if (modifier == 0.0f || !std::isfinite(modifier)) return 0.0f;
    return k * (value - offset) / modifier;
}

}  // namespace

void PlayerParametersSO::SetStatistic(StatisticsTypes type, float value) {
    // Happens for whichever statistic is set, so a multiplier has to be applied after the
    // statistics, not before.
    maxSpeedMultiplier = 1.0f;
    switch (type) {
        case StatisticsTypes::acceleration:
            legsPower = value;
            break;
        case StatisticsTypes::maxSpeed:
            maxSpeed = value;
            break;
        case StatisticsTypes::brakes:
            brakesPower = value;
            break;
        case StatisticsTypes::turnAngle:
            maxSteeringAngle = value;
            break;
        case StatisticsTypes::steering:
            speedLossOnTurn = value;
            break;
        case StatisticsTypes::suspension:
            damper = value;
            break;
        case StatisticsTypes::weight:
            mass = value;
            break;
    }
}

float PlayerParametersSO::GetMass() const { return GetMass(*PlayerParameters::GetGlobalConfig()); }

float PlayerParametersSO::GetMass(const PlayerGlobalParametersSO& global) const {
    return mass + static_cast<float>(global.playerBaseMass);
}

float PlayerParametersSO::GetBaseMaxSpeed() const { return Floored(maxSpeed * maxSpeedMultiplier); }

float PlayerParametersSO::GetMaxSpeed(const PlayerControllerInterface& controller) const {
    return GetMaxSpeed(controller, *PlayerParameters::GetGlobalConfig(), *Content::globalVariables());
}

float PlayerParametersSO::GetMaxSpeed(const PlayerControllerInterface& controller,
                                      const PlayerGlobalParametersSO& global,
                                      const GlobalVariables& constants) const {
    float v;
    float distance = controller.GetRoadDistance();
    // The dirt test comes second so that its ray is cast only beyond the distance limit.
    if (distance > constants.outOfBoundsSpeedDist && !controller.IsAboveDirtRoad()) {
        // Slope, mass and damper play no part off the road.
        v = maxSpeed * constants.outOfBoundsSpeed;
    } else {
        float a = controller.GetAngleClamped();
        // An unusable angle counts as level ground, where both slope terms are 0.
        if (!std::isfinite(a)) a = 0.0f;
        float c = std::cos(a * engine::Mathf::Deg2Rad);
        // Positive downhill and negative uphill: 60 degrees gives 0.5, -60 gives -0.5. With
        // maxSpeed 40, total mass 90, massOffset 70 and massModifier 2, the mass term is 0.5 * 20
        // / 2 = 5, so the bike reaches 45 downhill and 35 uphill before the damper term, which is
        // subtracted.
        float k = a > 0.0f ? 1.0f - c : c - 1.0f;
        v = maxSpeed + SlopeTerm(k, GetMass(global), global.massOffset, global.massModifier) -
            SlopeTerm(k, damper, global.damperOffset, global.damperModifier);
    }
    // Added before the multiplier, so the bonus is scaled too, and it also counts off the road.
    if (controller.IsControlling()) v += controller.GetBoosterBonus(BoosterEffectType::MaxSpeed);
    return Floored(v * maxSpeedMultiplier);
}
