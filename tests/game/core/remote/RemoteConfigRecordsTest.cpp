/*
 * Checks how remote configuration records turn raw JSON numbers and texts into game values, and
 * what they fall back to when the input is bad. The tests decode a record from a JSON literal
 * through Read or fill its public fields by hand, then call the accessor that interprets the raw
 * value. The last test also follows a whole config from JSON through trigger parsing to the shared
 * table that receives its packs.
 */
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "tests/support/EngineTest.h"

namespace {

class RemoteConfigRecordsTest : public testing_support::EngineTest {};

// A failed decode is recorded with EXPECT, since ASSERT cannot be used in a function that returns
// a value. The caller then gets a default record, because there is no result to take.
template <class R>
R Read(const std::string& text) {
    auto r = engine::JsonUtility::FromJson<R>(text);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? r.take() : R{};
}

// The remainder of the id by three picks the entry, whatever the length of the list, and a
// remainder without an entry gives 0. Id 5 leaves 2, which a list of two lacks. C++ remainders
// keep the sign of the dividend, so -1 and -4 leave -1 and give 0, while -3 leaves 0 and gives 30.
TEST_F(RemoteConfigRecordsTest, CrateTimesByIdModuloThree) {
    auto three = Read<LootboxOpenTime>(R"({"time":[30,60,120]})");
    auto two = Read<LootboxOpenTime>(R"({"time":[30,60]})");
    auto none = Read<LootboxOpenTime>(R"({})");
    const struct {
        const LootboxOpenTime& times;
        int id;
        int minutes;
    } cases[] = {
        {three, 4, 60}, {three, 2, 120}, {three, 0, 30},
        {two, 5, 0},    {three, -1, 0},  {three, -3, 30},
        {three, -4, 0}, {none, 1, 0},    {three, 2147483647, 60},
    };
    for (const auto& c : cases) EXPECT_EQ(c.times.GetTime(c.id), c.minutes) << "id " << c.id;
}

TEST_F(RemoteConfigRecordsTest, StartDateIsParsedOnceAndRetriedWhileItFails) {
    const auto jan5 = *engine::DateTime::FromParts(2026, 1, 5, 10, 0, 0);
    auto config =
        Read<LongestJumpDataConfig>(R"({"start_date":"2026-01-05T10:00:00","ad_attempts_amount":3})");
    EXPECT_EQ(config.startDateTime(), jan5);
    // The date has already been parsed, so changing the raw text afterwards has no effect on this
    // record.
    config.start_date = "garbage";
    EXPECT_EQ(config.startDateTime(), jan5) << "kept from the first read";

    LongestJumpDataConfig bad;
    // February has no 30th, so the text has a valid shape but names no date. The failure reads as
    // MinValue and is not kept, which lets the corrected text below succeed.
    bad.start_date = "2026-02-30";
    EXPECT_EQ(bad.startDateTime(), engine::DateTime::MinValue());
    EXPECT_EQ(bad.startDateTime(), engine::DateTime::MinValue());
    bad.start_date = "2/29/2024";
    EXPECT_EQ(bad.startDateTime(), *engine::DateTime::FromParts(2024, 2, 29))
        << "tried again on the next read";

    // Slash dates put the month first: 1/5/2026 is 5 January, not 1 May.
    const std::pair<std::string, std::optional<engine::DateTime>> formats[] = {
        {"1/5/2026 10:00:00", jan5},           {"2026-01-05 10:00:00", jan5}, {"", std::nullopt},
        {"2026-01-05T25:00:00", std::nullopt}, {"next monday", std::nullopt},
    };
    for (const auto& [text, date] : formats) {
        // Each text needs a fresh record, because a date parsed once would hide the texts after
        // it.
        LongestJumpDataConfig c;
        c.start_date = text;
        EXPECT_EQ(c.startDateTime(), date.value_or(engine::DateTime::MinValue())) << text;
    }
}

TEST_F(RemoteConfigRecordsTest, EffectNamesAndTriggerLists) {
    // Names match whatever their case and surrounding blanks, and a number counts as the enum's
    // value, so "2" is Turning. Unknown names, empty text and the out-of-range 9 fall back to
    // Acceleration.
    const std::pair<std::string, BoosterEffectType> effects[] = {
        {"maxspeed", BoosterEffectType::MaxSpeed},     {" Braking ", BoosterEffectType::Braking},
        {"SOFTFORWIN", BoosterEffectType::SoftForWin}, {"2", BoosterEffectType::Turning},
        {"bogus", BoosterEffectType::Acceleration},    {"", BoosterEffectType::Acceleration},
        {"9", BoosterEffectType::Acceleration},
    };
    for (const auto& [text, type] : effects) {
        BoosterEffectData data;
        data.effect = text;
        EXPECT_EQ(data.effectEnum(), type) << text;
        BoosterEffectLevel level;
        level.effect = text;
        EXPECT_EQ(level.effectEnum(), type) << text;
    }

    using T = SpecialPackTriggerType;
    const std::pair<std::string, std::vector<T>> triggers[] = {
        {"0,3", {T::FinishTutorial, T::WinDuel}},
        {"", {}},
        {" 1 ", {T::UnlockLeague}},
        {"1,,x,9,-1,2.5,4", {T::UnlockLeague, T::EnterGame}},  // bad entries cost only themselves
    };
    for (const auto& [text, expected] : triggers) {
        SpecialPackRemote pack;
        pack.trigger_type = text;
        // An entry left from before shows that parsing replaces the list instead of adding to it,
        // even when the text is empty.
        pack.triggers = {T::LoseDuel};
        pack.ParseTriggers();
        EXPECT_EQ(pack.triggers, expected) << text;
    }
}

TEST_F(RemoteConfigRecordsTest, BoosterBonusRule) {
    // A level is a zero-based index into the bonuses of its effect: MaxSpeed at level 2 gives 0.7,
    // the third entry. The repeated effect entries, one of them in lower case, show that the first
    // match wins.
    auto data = Read<BoostersData>(R"({
        "boosterEffects": [
            {"bonuses": [0.1, 0.2], "effect": "Acceleration"},
            {"bonuses": [9.0], "effect": "acceleration"},
            {"bonuses": [0.5, 0.6, 0.7], "effect": "MaxSpeed"}],
        "boosters": [
            {"id": 0, "effects": [{"level": 1, "effect": "Acceleration"}, {"level": 0, "effect": "Acceleration"}]},
            {"id": 1, "effects": [{"level": 2, "effect": "Acceleration"}, {"level": 2, "effect": "MaxSpeed"}]},
            {"id": 2, "effects": [{"level": -1, "effect": "MaxSpeed"}]}]})");
    // Stops here if decoding failed, since the lines below index three boosters.
    ASSERT_EQ(data.boosters.size(), 3u);
    EXPECT_FLOAT_EQ(data.GetBonus(data.boosters[0], BoosterEffectType::Acceleration), 0.2f)
        << "first level, first entry";
    EXPECT_FLOAT_EQ(data.GetBonus(data.boosters[0], BoosterEffectType::Braking), 0.0f) << "no such effect";
    EXPECT_FLOAT_EQ(data.GetBonus(data.boosters[1], BoosterEffectType::Acceleration), 0.0f)
        << "level beyond the list";
    EXPECT_FLOAT_EQ(data.GetBonus(data.boosters[1], BoosterEffectType::MaxSpeed), 0.7f);
    EXPECT_FLOAT_EQ(data.GetBonus(data.boosters[2], BoosterEffectType::MaxSpeed), 0.0f) << "negative level";
}

TEST_F(RemoteConfigRecordsTest, ControlsAndSpecialPacksHandOver) {
    // Ids 0 to 7 are in range; 8 and -1 lie just outside it and fall back to the type of id 0.
    const std::pair<int, ControlsType> controls[] = {{0, ControlsType::AutoRideButtonsOnSide},
                                                     {5, ControlsType::SliderOnRight},
                                                     {7, ControlsType::Gyro},
                                                     {8, ControlsType::AutoRideButtonsOnSide},
                                                     {-1, ControlsType::AutoRideButtonsOnSide}};
    for (auto [id, type] : controls) {
        ControlsConfig c;
        c.controls_id = id;
        EXPECT_EQ(c.controlsType(), type) << id;
    }

    // Records what is handed over. The trigger count is taken inside the call, so it shows whether
    // the texts were parsed before the table saw the pack.
    struct Table : SpecialPackTable {
        std::vector<std::pair<int, int>> seen;  // pack id, index
        std::vector<std::size_t> triggerCounts;
        void InitRemote(const SpecialPackRemote& remote, int index) override {
            seen.emplace_back(remote.id, index);
            triggerCounts.push_back(remote.triggers.size());
        }
    };
    auto table = std::make_shared<Table>();
    // The table has to be set before Init, which passes the packs to it.
    SpecialPacksConfig::SetTable(table);
    auto config = Read<SpecialPacksConfig>(
        R"({"special_packs":[{"id":7,"trigger_type":"0,3"},{"id":3,"trigger_type":""},{"id":9,"trigger_type":"4"}]})");
    config.Init();
    // The index is the position in the JSON array and is independent of the pack's id.
    EXPECT_EQ(table->seen, (std::vector<std::pair<int, int>>{{7, 0}, {3, 1}, {9, 2}}));
    EXPECT_EQ(table->triggerCounts, (std::vector<std::size_t>{2, 0, 1}));
}

}  // namespace
