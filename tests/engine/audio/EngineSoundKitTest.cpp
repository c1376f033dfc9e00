// The engine-sound kit's values: clamped to their ranges, and values that are not numbers
// refused with one warning.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/EngineSoundKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

class EngineSoundKitTest : public testing_support::EngineTest {};

// Out-of-range values are clamped rather than refused, except for a limit of 0, which is ignored.
TEST_F(EngineSoundKitTest, KeepsItsValuesWithinTheirRanges) {
    auto& kit = *engine::GameObject::Create("Chain").AddComponent<engine::EngineSoundKit>();
    kit.SetRpmLimit(120.0f);
    kit.SetCurrentRpm(60.0f);
    // The share is the current rpm over the limit, 60 / 120.
    EXPECT_FLOAT_EQ(kit.RpmShare(), 0.5f);
    kit.SetCurrentRpm(500.0f);
    EXPECT_FLOAT_EQ(kit.currentRpm(), 120.0f);
    kit.SetCurrentRpm(-5.0f);
    EXPECT_FLOAT_EQ(kit.currentRpm(), 0.0f);
    kit.SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(kit.masterVolume(), 1.0f);
    // The rpm has to stand above the new limit for the next call to show that lowering the limit
    // pulls it down from 100 to 80.
    kit.SetCurrentRpm(100.0f);
    kit.SetRpmLimit(80.0f);
    EXPECT_FLOAT_EQ(kit.currentRpm(), 80.0f) << "a lower limit holds the rpm";
    kit.SetRpmLimit(0.0f);
    EXPECT_FLOAT_EQ(kit.rpmLimit(), 80.0f) << "no limit at 0";
    kit.SetGasPedal(true);
    EXPECT_TRUE(kit.gasPedal());
}

// Known values are set first, so a refused call shows up as the old value still being there.
TEST_F(EngineSoundKitTest, RefusesValuesThatAreNotNumbersWithOneWarning) {
    auto& kit = *engine::GameObject::Create("Chain").AddComponent<engine::EngineSoundKit>();
    kit.SetCurrentRpm(30.0f);
    kit.SetCurrentSpeed(20.0f);
    kit.SetMasterVolume(0.4f);
    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    kit.SetCurrentRpm(nan);
    // Infinity is refused like NaN, not clamped to the top of a range.
    kit.SetCurrentSpeed(std::numeric_limits<float>::infinity());
    kit.SetMasterVolume(nan);
    kit.SetRpmLimit(nan);
    EXPECT_FLOAT_EQ(kit.currentRpm(), 30.0f);
    EXPECT_FLOAT_EQ(kit.currentSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(kit.masterVolume(), 0.4f);
    // Four refused calls through three different setters and the limit share a single warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
