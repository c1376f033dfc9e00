#pragma once

#include <cstdint>

// The rewarded-video placements; the number selects the ad unit. There is no 0.
enum class AdSlot : std::int32_t {
    AdStreak = 1,
    DoubleDaily = 2,
    ChestSpeedUp = 3,
    JumpAttempt = 4,
    Booster = 5,
};
