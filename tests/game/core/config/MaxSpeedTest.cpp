/*
 * Checks how a rider's top speed is built from statistics, pitch, road distance, boosters and a
 * multiplier, and how statistics are written. The table test turns each row into global tuning,
 * constants, rider statistics and a FakeBike, then compares GetMaxSpeed with a value worked out by
 * hand. Separate cases cover zero divisors and when the bike is asked about dirt. The last one
 * needs no bike: it writes statistics and reads the fields back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/config/PlayerParametersSO.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "tests/game/core/config/FakeBike.h"
#include "tests/support/CaseNames.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct MaxSpeedCase {
    const char* name;
    float angle;
    float mass;
    float damper;
    float roadDistance;
    bool dirt;
    bool controlling;
    float maxSpeedBonus;
    float multiplier;
    float expected;
};

// GoogleTest finds this overload through the namespace of MaxSpeedCase, so it must stay beside the
// type. A failing row then prints its name instead of its raw bytes.
void PrintTo(const MaxSpeedCase& c, std::ostream* os) { *os << c.name; }

class MaxSpeedTable : public ::testing::TestWithParam<MaxSpeedCase> {};

TEST_P(MaxSpeedTable, Formula) {
    const auto& c = GetParam();
    // The worked example's tuning: base mass 70, mass term (m - 100) / 10, damper term (d - 200) / 10.
    PlayerGlobalParametersSO global;
    // The base mass is added to the rider's own: mass 80 gives (70 + 80 - 100) / 10 = 5, and mass
    // 30 gives 0. Damper 260 gives (260 - 200) / 10 = 6, and damper 200 gives 0. Rows can thus
    // switch off one term to test the other.
    global.playerBaseMass = 70;
    global.massOffset = 100;
    global.massModifier = 10;
    global.damperOffset = 200;
    global.damperModifier = 10;
    GlobalVariables constants;
    // Beyond a distance of 8 the speed is halved, unless the bike is over dirt: 50 x 0.5 = 25.
    constants.outOfBoundsSpeedDist = 8;
    constants.outOfBoundsSpeed = 0.5f;

    PlayerParametersSO stats;
    stats.maxSpeed = 50;
    stats.mass = c.mass;
    stats.damper = c.damper;
    stats.maxSpeedMultiplier = c.multiplier;

    FakeBike bike;
    bike.angle = c.angle;
    bike.roadDistance = c.roadDistance;
    bike.dirt = c.dirt;
    bike.controlling = c.controlling;
    bike.bonuses[BoosterEffectType::MaxSpeed] = c.maxSpeedBonus;

    EXPECT_NEAR(stats.GetMaxSpeed(bike, global, constants), c.expected, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Slopes, MaxSpeedTable,
    ::testing::Values(
        // name, angle, mass, damper, road distance, dirt, controlled, bonus, multiplier, expected
        MaxSpeedCase{"flat", 0, 80, 250, 0, false, true, 0, 1, 50},
        MaxSpeedCase{"flat with booster and multiplier", 0, 80, 250, 0, false, true, 4, 1.5f, 81},
        MaxSpeedCase{"downhill 60, heavier rider gains", 60, 80, 200, 0, false, true, 0, 1, 52.5f},
        MaxSpeedCase{"uphill 60, heavier rider loses", -60, 80, 200, 0, false, true, 0, 1, 47.5f},
        MaxSpeedCase{"downhill 60, harder damper loses", 60, 30, 260, 0, false, true, 0, 1, 47},
        MaxSpeedCase{"uphill 60, harder damper gains", -60, 30, 260, 0, false, true, 0, 1, 53},
        MaxSpeedCase{"off the road: off-road factor, no slope", 60, 80, 200, 9, false, true, 0, 1, 25},
        MaxSpeedCase{"off the road over dirt: slope formula", 60, 80, 200, 9, true, true, 0, 1, 52.5f},
        MaxSpeedCase{"at the off-road distance: still on the road", 0, 80, 200, 8, false, true, 0, 1, 50},
        MaxSpeedCase{"opponent never gains boosters", 0, 80, 200, 0, false, false, 4, 1, 50},
        MaxSpeedCase{"a pitch that is not a number reads as flat", kNaN, 80, 200, 0, false, true, 0, 1, 50},
        MaxSpeedCase{"steep climb of a heavy rider clamps to the floor", -90, 2000, 200, 0, false, true, 0, 1,
                     PlayerParametersSO::kMinMaxSpeed},
        MaxSpeedCase{"zero multiplier clamps to the floor", 0, 80, 200, 0, false, true, 0, 0,
                     PlayerParametersSO::kMinMaxSpeed}),
    testing_support::CaseName());

TEST(MaxSpeed, ZeroDivisorsDropTheirTermAndOffRoadFactorZeroClamps) {
    PlayerGlobalParametersSO global;  // massModifier and damperModifier 0
    GlobalVariables constants;
    constants.outOfBoundsSpeedDist = 8;
    constants.outOfBoundsSpeed = 0;
    PlayerParametersSO stats;
    stats.maxSpeed = 40;
    FakeBike bike;
    // The pitch is not zero, so the slope terms would matter here; with zero divisors they drop
    // out and 40 stays 40.
    bike.angle = 30;
    EXPECT_FLOAT_EQ(stats.GetMaxSpeed(bike, global, constants), 40);
    // Distance 20 is past 8, so the speed becomes 40 x 0 = 0 and is raised to the floor.
    bike.roadDistance = 20;
    EXPECT_FLOAT_EQ(stats.GetMaxSpeed(bike, global, constants), PlayerParametersSO::kMinMaxSpeed);
}

TEST(MaxSpeed, DirtIsAskedOnlyOffTheRoad) {
    PlayerGlobalParametersSO global;
    GlobalVariables constants;
    constants.outOfBoundsSpeedDist = 8;
    PlayerParametersSO stats;
    stats.maxSpeed = 40;
    FakeBike bike;
    // The results are ignored; only the query count matters. It is never reset, so 0 and then 1
    // means that just the second call asked.
    stats.GetMaxSpeed(bike, global, constants);
    EXPECT_EQ(bike.dirtQueries, 0);
    bike.roadDistance = 10;
    stats.GetMaxSpeed(bike, global, constants);
    EXPECT_EQ(bike.dirtQueries, 1);
}

TEST(RiderStatistics, StatisticWritesResetTheMultiplierAndBrakesCompound) {
    PlayerParametersSO stats;
    stats.SetMaxSpeedMultiplier(0.5f);
    stats.SetStatistic(StatisticsTypes::brakes, 100);
    EXPECT_FLOAT_EQ(stats.maxSpeedMultiplier, 1.0f);
    // Each call triples the current value: 100, 300, 900.
    stats.MultiplyBrakesPower();
    stats.MultiplyBrakesPower();
    EXPECT_FLOAT_EQ(stats.GetBrakesPower(), 900);

    // Each statistic lands in its own field.
    const std::pair<StatisticsTypes, float PlayerParametersSO::*> fields[] = {
        {StatisticsTypes::acceleration, &PlayerParametersSO::legsPower},
        {StatisticsTypes::maxSpeed, &PlayerParametersSO::maxSpeed},
        {StatisticsTypes::brakes, &PlayerParametersSO::brakesPower},
        {StatisticsTypes::turnAngle, &PlayerParametersSO::maxSteeringAngle},
        {StatisticsTypes::steering, &PlayerParametersSO::speedLossOnTurn},
        {StatisticsTypes::suspension, &PlayerParametersSO::damper},
        {StatisticsTypes::weight, &PlayerParametersSO::mass}};
    // A new value for each statistic keeps an earlier write from passing as the current one.
    float value = 1;
    for (auto [type, field] : fields) {
        stats.SetStatistic(type, value);
        EXPECT_FLOAT_EQ(stats.*field, value) << static_cast<int>(type);
        value += 1;
    }
    // maxSpeed is second in the list, so it was given 2.
    EXPECT_FLOAT_EQ(stats.GetBaseMaxSpeed(), 2);
}

}  // namespace
