#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

// A recorded ride replayed by `kordavin --replay` crosses its map's finish within 1 % of the
// recording's own finish.
namespace e2e {

inline constexpr float kReplayBar = 0.01f;

// The replay of `file` crossed the finish within the bar of the recorded finish.
inline void ExpectReplayMeetsTheBar(const std::string& file, const std::string& remake) {
    testing_support::TempDir data;
    const ProgramRun replay =
        Kordavin("--replay '" + file + "' --seed 7 --data '" + data.path().string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.output << "\nremake the recording with: " << remake;
    const auto recorded = Said(replay, "recorded finish ");
    const auto finish = Said(replay, "replay finish ");
    ASSERT_TRUE(recorded && finish) << replay.output << "\nremake the recording with: " << remake;
    EXPECT_LE(std::fabs(*finish - *recorded), kReplayBar * *recorded)
        << "replay finish " << *finish << " s, recorded " << *recorded
        << " s\nremake the recording with: " << remake;
    EXPECT_TRUE(Has(replay, "largest gap to the poses ")) << replay.output;
}

}  // namespace e2e
