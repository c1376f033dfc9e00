/*
 * Checks how a body velocity in m/s becomes the km/h reading in hub.PlayerSpeed. Each table case
 * settles a bike, overwrites its velocity along z and runs one FixedUpdate by hand. The hub and
 * ride::KmhOneDecimal must then both give the table's figure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ride/bike/RideMath.h"
#include "tests/game/ride/RideTestSupport.h"

using engine::Vector3;
using namespace ride_test;

namespace {

// A speed in m/s whose product |v| x 3.6 x 10 in single precision is exactly `tenths`,
// so that a tie really is a tie.
float SpeedGiving(float tenths) {
    // The division only lands near the wanted float, so the loop walks one representable value at
    // a time towards it: 125.5 starts near 3.486 m/s.
    float v = tenths / 36.0f;
    for (int i = 0; i < 64; ++i) {
        float p = v * 3.6f * 10.0f;
        if (p == tenths) return v;
        v = std::nextafter(v, p < tenths ? 1e9f : -1e9f);
    }
    // NaN reports that 64 neighbours held no exact tie; the isfinite assertion in the test then
    // stops that case.
    return std::nanf("");
}

struct SpeedCase {
    const char* name;
    float metresPerSecond;
    float kmh;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class BikeSpeed : public RideTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BikeSpeed, OneStepWritesTheRoundedSpeedIntoTheHub) {
    const auto& c = GetParam();
    ASSERT_TRUE(std::isfinite(c.metresPerSecond));
    FlatRoad();
    PlayerController& hub = Bike();
    StepPhysics(30);
    Body(hub).SetVelocity({0.0f, 0.0f, c.metresPerSecond});
    // Called directly, so no physics step can change the velocity between setting and reading it.
    Physics(hub).FixedUpdate();
    EXPECT_FLOAT_EQ(hub.PlayerSpeed, c.kmh);
    EXPECT_FLOAT_EQ(ride::KmhOneDecimal(c.metresPerSecond), c.kmh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BikeSpeed,
    ::testing::Values(SpeedCase{"below 1 m/s reads 0", 0.99f, 0.0f}, SpeedCase{"1 m/s reads 3.6", 1.0f, 3.6f},
                      SpeedCase{"a tie at 125.5 tenths goes up to the even 12.6", SpeedGiving(125.5f), 12.6f},
                      SpeedCase{"a tie at 124.5 tenths goes down to the even 12.4", SpeedGiving(124.5f),
                                12.4f},
                      SpeedCase{"backwards counts the same", -1.0f, 3.6f}),
    CaseName<SpeedCase>);

}  // namespace
