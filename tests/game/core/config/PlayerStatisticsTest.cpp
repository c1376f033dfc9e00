#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/tables/PartsData.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;

// Every part type has stock part 0 (level 1) and part 1 at levels 1 and 2. A part's
// statistic j is worth (j + 1) for the stock part, 10 x (j + 1) for part 1 level 1 and
// 100 x (j + 1) at level 2, plus the part type number, so every sum tells what was read.
std::shared_ptr<PartsData> MakeTable() {
    auto table = std::make_shared<PartsData>();
    for (int type = 0; type < 8; ++type) {
        for (auto [id, level, scale] : {std::tuple{0, 1, 1.0f}, {1, 1, 10.0f}, {1, 2, 100.0f}}) {
            PartData row;
            row.id = id;
            row.level = level;
            row.partType = static_cast<PartType>(type);
            for (int j = 0; j < kStatisticsCount; ++j)
                row.statistics.push_back({static_cast<StatisticsTypes>(j), scale * (j + 1) + type});
            table->parts.push_back(row);
        }
    }
    return table;
}

// The sum over the eight part types of one statistic when each type reads `scale`.
float Sum(int j, float scale) { return 8 * scale * (j + 1) + 28; }

class PlayerStatistics : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        table = MakeTable();
        PlayerParameters::SetPartsTable(table);
    }

    static void ExpectSums(const PlayerParametersSO& s, float scale) {
        EXPECT_FLOAT_EQ(s.legsPower, Sum(0, scale));
        EXPECT_FLOAT_EQ(s.maxSpeed, Sum(1, scale));
        EXPECT_FLOAT_EQ(s.brakesPower, Sum(2, scale));
        EXPECT_FLOAT_EQ(s.maxSteeringAngle, Sum(3, scale));
        EXPECT_FLOAT_EQ(s.speedLossOnTurn, Sum(4, scale));
        EXPECT_FLOAT_EQ(s.damper, Sum(5, scale));
        EXPECT_FLOAT_EQ(s.mass, Sum(6, scale));
        EXPECT_FLOAT_EQ(s.maxSpeedMultiplier, 1.0f);
    }

    std::shared_ptr<PartsData> table;
};

TEST_F(PlayerStatistics, PlayerSumsTheEquippedPartsAtTheirLevels) {
    auto profile = std::make_shared<PrefsData>();
    for (int type = 7; type >= 0; --type) {  // the profile's order is not the part types' order
        BikeParts parts;
        parts.partType = static_cast<PartType>(type);
        parts.currentEquipped = 1;
        parts.partLevels = {1, 2};
        profile->bikeParts.push_back(parts);
    }
    Prefs::data = profile;
    PlayerParameters::GetConfig(true)->SetMaxSpeedMultiplier(2);

    engine::LogCapture log;
    PlayerParameters::CalculatePlayerParameters();
    ExpectSums(*PlayerParameters::GetConfig(true), 100);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    // Level 0 (a part owned but never upgraded) reads the level 1 row.
    for (auto& parts : profile->bikeParts) parts.partLevels = {1, 0};
    PlayerParameters::CalculatePlayerParameters();
    ExpectSums(*PlayerParameters::GetConfig(true), 10);
    // The opponent's statistics are a different asset and stay as they were.
    EXPECT_NE(PlayerParameters::GetConfig(false)->maxSpeed, PlayerParameters::GetConfig(true)->maxSpeed);
}

TEST_F(PlayerStatistics, OpponentSumsTheRecordingsParts) {
    PlayerParameters::CalculateEnemyParameters({1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2});
    ExpectSums(*PlayerParameters::GetConfig(false), 100);
    PlayerParameters::CalculateEnemyParameters({0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    ExpectSums(*PlayerParameters::GetConfig(false), 1);
}

TEST_F(PlayerStatistics, MalformedRecordingFallsBackToStockAndLogsOnce) {
    struct Case {
        const char* name;
        std::vector<int> equipped;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"no parts at all", {}, {}},
        {"short part list", {0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"short level list", {0, 0, 0, 0, 0, 0, 0, 0}, {1}},
        {"unknown part ids", {9, -1, 9, -1, 9, -1, 9, 99999}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"unknown levels", {1, 1, 1, 1, 1, 1, 1, 1}, {7, -3, 7, -3, 7, -3, 7, 1000000}},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        PlayerParameters::CalculateEnemyParameters(c.equipped, c.levels);
        SCOPED_TRACE(c.name);
        ExpectSums(*PlayerParameters::GetConfig(false), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
}

TEST_F(PlayerStatistics, MissingStatisticReadsTheStockPart) {
    // The frame with id 1 at level 1 lacks its maxSpeed entry.
    for (auto& row : table->parts)
        if (row.partType == PartType::frame && row.id == 1 && row.level == 1)
            row.statistics.erase(row.statistics.begin() + 1);
    engine::LogCapture log;
    PlayerParameters::CalculateEnemyParameters({1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1});
    const auto& s = *PlayerParameters::GetConfig(false);
    EXPECT_FLOAT_EQ(s.legsPower, Sum(0, 10));
    // Seven part types read id 1 (20 each), the frame its stock value (2): 7 x 20 + 2 + 28.
    EXPECT_FLOAT_EQ(s.maxSpeed, 7 * 20 + 2 + 28);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("frame without maxSpeed"));
}

TEST_F(PlayerStatistics, PlayerWithoutProfileOrWithBrokenEntriesRidesStock) {
    Prefs::data.reset();
    PlayerParameters::CalculatePlayerParameters();
    ExpectSums(*PlayerParameters::GetConfig(true), 1);

    auto profile = std::make_shared<PrefsData>();
    BikeParts wheels;  // only one part type, equipped beyond its level list
    wheels.partType = PartType::wheels;
    wheels.currentEquipped = 5;
    wheels.partLevels = {1};
    profile->bikeParts.push_back(wheels);
    Prefs::data = profile;
    engine::LogCapture log;
    PlayerParameters::CalculatePlayerParameters();
    ExpectSums(*PlayerParameters::GetConfig(true), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(PlayerStatistics, PresetReplacesThePlayersStatistics) {
    PartsPresetSO preset;
    preset.legsPower = 1;
    preset.maxSpeed = 2;
    preset.brakesPower = 3;
    preset.maxSteeringAngle = 4;
    preset.speedLossOnTurn = 5;
    preset.damper = 6;
    preset.mass = 7;
    auto config = PlayerParameters::GetConfig(true);
    config->SetMaxSpeedMultiplier(0.5f);
    preset.ApplyPreset();
    EXPECT_FLOAT_EQ(config->legsPower, 1);
    EXPECT_FLOAT_EQ(config->maxSpeed, 2);
    EXPECT_FLOAT_EQ(config->brakesPower, 3);
    EXPECT_FLOAT_EQ(config->maxSteeringAngle, 4);
    EXPECT_FLOAT_EQ(config->speedLossOnTurn, 5);
    EXPECT_FLOAT_EQ(config->damper, 6);
    EXPECT_FLOAT_EQ(config->mass, 7);
    EXPECT_FLOAT_EQ(config->maxSpeedMultiplier, 1);
}

// The shipped parts table gives the stock bike a ride that makes sense.
TEST_F(PlayerStatistics, ShippedStockBikeIsPlausible) {
    PlayerParameters::SetPartsTable(nullptr);
    engine::LogCapture log;
    PlayerParameters::CalculateEnemyParameters({0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    const auto& s = *PlayerParameters::GetConfig(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_GT(s.maxSpeed, 30);
    EXPECT_LT(s.maxSpeed, 60);
    EXPECT_GT(s.legsPower, 0);
    EXPECT_GT(s.brakesPower, 0);
    EXPECT_GT(s.maxSteeringAngle, 20);
    EXPECT_GT(s.damper, 0);
    EXPECT_GE(s.speedLossOnTurn, 0);
    EXPECT_LT(s.speedLossOnTurn, 1);
}

}  // namespace
