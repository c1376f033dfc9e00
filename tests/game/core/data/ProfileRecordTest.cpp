/*
 * Covers the rules inside the profile record: which bike part counts as equipped, when a division
 * is running, finished or rewarded, and how currency amounts turn into text. Many fields are
 * optional, and the tests separate an absent value from an empty or zero one, because the answers
 * depend on it. Most tests work on plain records; only the one about the current preset needs an
 * installed profile, and so the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/CurrencyText.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;
using Parts = std::optional<std::vector<std::int32_t>>;

class ProfileRecordTest : public testing_support::EngineTest {};

TEST(BikePartsTest, CurrentEquippedReadsThePresetEntryOrFallsBack) {
    struct Case {
        Parts equippedParts;
        int preset;
        int expected;
    };
    // The value 9 is the plain field and marks a fallback, since no array contains it. With {1, 2,
    // 3, 4} and preset 2 the entry is 3; an index outside the array leads back to 9 instead of
    // failing.
    const Case cases[] = {
        {std::nullopt, 0, 9},          // no per-preset array
        {std::nullopt, 2, 9},          //
        {Parts{{1, 2, 3, 4}}, 2, 3},   // the entry of the preset
        {Parts{{1, 2}}, 3, 9},         // beyond a short array
        {Parts{{1, 2, 3, 4}}, 4, 9},   // beyond the presets
        {Parts{{1, 2, 3, 4}}, -1, 9},  // an impossible preset
        {Parts{std::vector<std::int32_t>{}}, 0, 9},
    };
    for (const Case& c : cases) {
        BikeParts part;
        part.currentEquipped = 9;
        part.equippedParts = c.equippedParts;
        EXPECT_EQ(part.CurrentEquipped(c.preset), c.expected) << "preset " << c.preset;
    }
}

TEST(BikePartsTest, CurrentEquippedWriteCreatesGrowsOrIgnores) {
    struct Case {
        Parts before;
        int preset;
        Parts after;
    };
    // Gaps are filled with 0: growing {1, 2} to reach preset 3 gives {1, 2, 0, 5}. Growth stops at
    // the entry needed, while a new array gets four entries at once. The range is checked before
    // any growth, so a preset of 1000000000 allocates nothing.
    const Case cases[] = {
        // Created with one zero entry per preset, the preset's entry set.
        {std::nullopt, 2, Parts{{0, 0, 5, 0}}},
        {std::nullopt, 0, Parts{{5, 0, 0, 0}}},
        {Parts{{1, 2, 3, 4}}, 3, Parts{{1, 2, 3, 5}}},
        // A short array grows to reach the preset.
        {Parts{{1, 2}}, 3, Parts{{1, 2, 0, 5}}},
        {Parts{std::vector<std::int32_t>{}}, 1, Parts{{0, 5}}},
        // Presets outside 0..3 cannot exist: nothing changes.
        {Parts{{1, 2}}, 4, Parts{{1, 2}}},
        {std::nullopt, -1, std::nullopt},
        {std::nullopt, 1000000000, std::nullopt},
    };
    for (const Case& c : cases) {
        BikeParts part;
        part.currentEquipped = 9;
        part.equippedParts = c.before;
        part.SetCurrentEquipped(c.preset, 5);
        EXPECT_EQ(part.equippedParts, c.after) << "preset " << c.preset;
        // Writing touches only the array; the plain field keeps its value as the fallback for
        // reading.
        EXPECT_EQ(part.currentEquipped, 9);
    }
}

TEST_F(ProfileRecordTest, CurrentEquippedUsesTheProfilesPreset) {
    BikeParts part;
    part.currentEquipped = 9;
    // No profile, no current preset: the plain field, and writes change nothing.
    EXPECT_EQ(part.CurrentEquipped(), 9);
    part.SetCurrentEquipped(4);
    EXPECT_FALSE(part.equippedParts.has_value());

    Prefs::Init(std::make_shared<PrefsData>());
    Prefs::data->currentPartsPreset = 2;
    // The profile now names preset 2, but the part has no array yet, so the plain field still
    // answers.
    EXPECT_EQ(part.CurrentEquipped(), 9);
    part.SetCurrentEquipped(4);
    EXPECT_EQ(part.equippedParts, (Parts{{0, 0, 4, 0}}));
    EXPECT_EQ(part.CurrentEquipped(), 4);
    // The other presets of a new array read 0, not currentEquipped.
    Prefs::data->currentPartsPreset = 0;
    // The first write for one preset thus changes what the others read, here from 9 to 0.
    EXPECT_EQ(part.CurrentEquipped(), 0);
}

TEST(PrefsDataTest, DivisionStates) {
    PrefsData p;
    EXPECT_FALSE(p.IsInDivision());
    // A negative room counts the same as none, while room 0 is a real one.
    p.divisionRoom = -1;
    EXPECT_FALSE(p.IsInDivision());
    p.divisionRoom = 0;
    EXPECT_TRUE(p.IsInDivision());

    EXPECT_FALSE(p.IsDivisionRewardReady());
    // This creates an empty list, which is still no reward; one entry is needed.
    p.divisionReward.emplace();
    EXPECT_FALSE(p.IsDivisionRewardReady());
    p.divisionReward->push_back(Reward{});
    EXPECT_TRUE(p.IsDivisionRewardReady());

    // Finishing takes two things, a list of players and a position of 0 or more. The list may be
    // empty, and a position of -1 undoes it.
    p.divisionPosition = 0;
    EXPECT_FALSE(p.IsDivisionFinished());  // no players
    p.divisionPlayers.emplace();
    EXPECT_TRUE(p.IsDivisionFinished());  // an empty list exists
    p.divisionPosition = -1;
    EXPECT_FALSE(p.IsDivisionFinished());
}

TEST(PrefsDataTest, ANewProfileIsEmpty) {
    PrefsData p;
    EXPECT_EQ(p.soft, 0.0f);
    // Optional fields start absent rather than empty, unlike the maps and the text below.
    EXPECT_FALSE(p.lootboxes.has_value());
    EXPECT_FALSE(p.divisionRoom.has_value());
    EXPECT_TRUE(p.intPrefs.empty());
    EXPECT_TRUE(p.boolPrefs.empty());
    EXPECT_TRUE(p.bikeParts.empty());
    EXPECT_EQ(p.fbId, "");
}

TEST(CurrencyTextTest, NoDecimalsRoundedHalfAwayFromZero) {
    struct Case {
        float amount;
        const char* text;
    };
    // 12.5 is the telling case: rounding halves to even would give 12. Small negative amounts lose
    // their sign, so -0.4 reads "0" and not "-0", and large amounts are written in full digits
    // without an exponent.
    const Case cases[] = {
        {12.6f, "13"},
        {12.4f, "12"},
        {12.5f, "13"},
        {13.5f, "14"},
        {0.5f, "1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-0.4f, "0"},
        {-0.5f, "-1"},
        {-12.6f, "-13"},
        {1e7f, "10000000"},
        {123456792.0f, "123456792"},
        {1234567.5f, "1234568"},
    };
    for (const Case& c : cases) EXPECT_EQ(kordavin::CurrencyText(c.amount), c.text) << c.amount;

    PrefsData p;
    p.soft = 12.6f;
    p.hard = 0.49f;
    EXPECT_EQ(p.GetSoftString(), "13");
    EXPECT_EQ(p.GetHardString(), "0");
    // The first field is the hard amount and the second the soft one, so 2.5 gives "3" and 99.5
    // gives "100".
    Currency currency{2.5f, 99.5f, 0};
    EXPECT_EQ(currency.GetHardString(), "3");
    EXPECT_EQ(currency.GetSoftString(), "100");
}

}  // namespace
