/*
 * Pins down how ride records turn into short number texts and back. A player's input becomes six
 * texts, a timed entry adds its time as a seventh, a pose is seven texts parsed into a position
 * and a rotation, and a recording gathers entries and poses and passes through JSON. The tests
 * climb from single numbers to a whole ride, so a rounding change at the bottom also shows further
 * up.
 */
#include "game/core/data/RideRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "tests/support/CaseNames.h"

namespace {

using Texts = std::vector<std::string>;

// ---- number texts

enum class Slot { Throttle, Steering, Time };

struct NumberTextCase {
    const char* name;
    Slot slot;
    float value;
    const char* text;
};

// GoogleTest finds this overload by argument type and prints the case name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const NumberTextCase& c, std::ostream* os) { *os << c.name; }

std::string Written(Slot slot, float value) {
    PlayerInputData input;
    switch (slot) {
        case Slot::Throttle: {
            input.v = value;
            return PlayerInputData(input).ToStringList()[0];  // the copy rounds v as sampling does
        }
        case Slot::Steering:
            input.h = value;
            return input.ToStringList()[1];
        case Slot::Time:
            return PlayerInputDataTime(input, value).d[6];
    }
    // The switch covers the three enumerators, so this is reached only by a value outside them; it
    // keeps the function returning on that path too.
    return {};
}

class NumberTextTable : public testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextTable, WritesTheSharedText) {
    EXPECT_EQ(Written(GetParam().slot, GetParam().value), GetParam().text);
}

// 0.125 has an exact binary form, so those rows test a true tie and not a float that merely lies
// near one. The last row guards against a stray minus sign: -0.001 must give "0" and not "-0".
INSTANTIATE_TEST_SUITE_P(Texts, NumberTextTable,
                         testing::Values(NumberTextCase{"zero", Slot::Throttle, 0.0f, "0"},
                                         NumberTextCase{"throttle 0.9", Slot::Throttle, 0.9f, "0.9"},
                                         NumberTextCase{"steering -0.35", Slot::Steering, -0.35f, "-0.35"},
                                         NumberTextCase{"four decimals", Slot::Steering, 12.3456f, "12.35"},
                                         NumberTextCase{"time tie to even", Slot::Time, 0.125f, "0.12"},
                                         NumberTextCase{"whole time", Slot::Time, 61.0f, "61"},
                                         NumberTextCase{"steering tie not pre-rounded", Slot::Steering, 0.125f,
                                                        "0.13"},
                                         NumberTextCase{"throttle tie to even", Slot::Throttle, 0.125f, "0.12"},
                                         NumberTextCase{"tiny negative", Slot::Steering, -0.001f, "0"}),
                         testing_support::CaseName());

// ---- PlayerInputData

TEST(PlayerInputData, ConstructorsGiveTheListedValues) {
    PlayerInputData empty;
    EXPECT_EQ(empty.ToStringList(), (Texts{"0", "0", "0", "0", "0", "0"}));

    // The flag lands in the third text, which is the place of rb.
    PlayerInputData brake(true);
    EXPECT_EQ(brake.ToStringList(), (Texts{"0", "0", "1", "0", "0", "0"}));
    EXPECT_EQ(PlayerInputData(false).ToStringList(), empty.ToStringList());

    PlayerInputData set;
    set.v = 0.357f;
    set.h = 0.333f;
    set.rb = set.r = set.fr = set.rv = 1;
    // Copying rounds v to two decimals, 0.357 to 0.36, but leaves h at 0.333; h is shortened only
    // when it is written, as "0.33".
    PlayerInputData copy(set);
    EXPECT_FLOAT_EQ(copy.v, 0.36f);
    EXPECT_EQ(copy.h, 0.333f);
    EXPECT_EQ(copy.ToStringList(), (Texts{"0.36", "0.33", "1", "1", "1", "1"}));
    PlayerInputData assigned;
    // Assignment is compared through the texts, so this does not say whether the stored v is
    // rounded as well.
    assigned = set;
    EXPECT_EQ(assigned.ToStringList(), copy.ToStringList());
    // Rounding twice changes nothing: a copy of a copy equals the copy.
    EXPECT_FALSE(PlayerInputData(copy).CanUpdateData(copy));
}

struct LenientCase {
    const char* name;
    Texts texts;
    Texts expected;
};

void PrintTo(const LenientCase& c, std::ostream* os) { *os << c.name; }

class LenientInputTable : public testing::TestWithParam<LenientCase> {};

// Input reading never refuses a list: a text that cannot be used counts as zero and leaves its
// neighbours alone. A refused pose, further down, is treated differently.
TEST_P(LenientInputTable, ReadsWhatParsesAndZeroForTheRest) {
    EXPECT_EQ(PlayerInputData(GetParam().texts).ToStringList(), GetParam().expected);
}

// The last four texts are flags, and there "1.5" and "0x1" read as 0 just like "yes". Numbers
// beyond the range are clamped and not dropped, so 7 becomes 1 and -3 becomes -1, while NaN and
// Infinity become 0. A short list is filled up with zeros.
INSTANTIATE_TEST_SUITE_P(
    Texts, LenientInputTable,
    testing::Values(LenientCase{"well formed", {"0.9", "-0.35", "1", "0", "1", "0"}, {"0.9", "-0.35", "1", "0", "1", "0"}},
                    LenientCase{"not numbers", {"x", "", "yes", "1.5", "-", "0x1"}, {"0", "0", "0", "0", "0", "0"}},
                    LenientCase{"not finite", {"NaN", "Infinity", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0"}},
                    LenientCase{"beyond the range", {"7", "-3", "0", "0", "0", "0"}, {"1", "-1", "0", "0", "0", "0"}},
                    LenientCase{"too few texts", {"0.5"}, {"0.5", "0", "0", "0", "0", "0"}},
                    LenientCase{"no texts", {}, {"0", "0", "0", "0", "0", "0"}}),
    testing_support::CaseName());

// The change check works on the stored numbers: 0.3001 and 0.3002 both print as "0.3" yet still
// count as different.
TEST(PlayerInputData, AnyDifferenceIsAChangeAndSteeringIsComparedUnrounded) {
    PlayerInputData a;
    a.h = 0.3001f;
    PlayerInputData b;
    b.h = 0.3002f;
    EXPECT_TRUE(a.CanUpdateData(b));
    EXPECT_EQ(a.ToStringList(), b.ToStringList());  // the same texts, still a change
    b.h = a.h;
    EXPECT_FALSE(a.CanUpdateData(b));
    // Steering was covered above, so the loop takes the other five fields. Each pass changes one
    // field of a fresh copy, and asking in both directions shows that the check is symmetric.
    for (int field = 0; field < 5; ++field) {
        PlayerInputData c = a;
        switch (field) {
            case 0: c.v = 0.5f; break;
            case 1: c.rb = 1; break;
            case 2: c.r = 1; break;
            case 3: c.fr = 1; break;
            default: c.rv = 1; break;
        }
        EXPECT_TRUE(a.CanUpdateData(c)) << field;
        EXPECT_TRUE(c.CanUpdateData(a)) << field;
    }
}

// ---- PlayerInputDataTime

TEST(PlayerInputDataTime, WritesSevenTextsAndReadsThemBackOnce) {
    // Both values have at most two decimals, so the texts lose nothing and the input read back
    // shows no change. A steering of 0.333 would come back as 0.33.
    PlayerInputData input;
    input.v = 0.9f;
    input.h = -0.35f;
    PlayerInputDataTime entry(input, 0.02f);
    EXPECT_EQ(entry.d, (Texts{"0.9", "-0.35", "0", "0", "0", "0", "0.02"}));
    // These reads must come before the texts are edited, because the second pair of checks expects
    // the first answers to stay.
    EXPECT_FLOAT_EQ(entry.GetTime(), 0.02f);
    EXPECT_FALSE(entry.GetInput().CanUpdateData(input));

    // Kept after the first read: later text changes do not reach the caches.
    entry.d[6] = "5";
    entry.d[0] = "0";
    EXPECT_FLOAT_EQ(entry.GetTime(), 0.02f);
    EXPECT_FLOAT_EQ(entry.GetInput().v, 0.9f);
}

TEST(PlayerInputDataTime, ATimeThatDoesNotReadCountsZero) {
    for (const char* text : {"soon", "NaN", "-Infinity", ""}) {
        PlayerInputDataTime entry;
        entry.d = {"0", "0", "0", "0", "0", "0", text};
        EXPECT_EQ(entry.GetTime(), 0.0f) << text;
    }
    // With one text there is no seventh to read, so the time is zero, while the throttle is still
    // taken from the text that is there.
    PlayerInputDataTime shortEntry;
    shortEntry.d = {"1"};
    EXPECT_EQ(shortEntry.GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(shortEntry.GetInput().v, 1.0f);
}

// ---- PlayerPosAndRot

TEST(PlayerPosAndRot, ReadsAPoseAndNormalisesItsRotation) {
    PlayerPosAndRot pose;
    pose.d = {"12.5", "3.07", "-40.1", "0", "0.71", "0", "0.71"};
    // Parse reports through its return value: an empty text means success, anything else is the
    // reason for refusing.
    EXPECT_EQ(pose.Parse(), "");
    EXPECT_TRUE(pose.IsParsed());
    engine::Vector3 p = pose.GetPos();
    EXPECT_FLOAT_EQ(p.x, 12.5f);
    EXPECT_FLOAT_EQ(p.y, 3.07f);
    EXPECT_FLOAT_EQ(p.z, -40.1f);
    engine::Quaternion q = pose.GetRot();
    // The texts give a length of about 1.004 (0.71 squared twice is 1.0082), so a rotation passed
    // on unchanged would fail here. After division y is about 0.7071.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
    EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-6f);

    // The JSON below still holds "0.71", so neither parsing nor normalising writes back into the
    // texts.
    pose.SetId("bot");
    EXPECT_EQ(pose.GetId(), "bot");
    // The id is never written.
    EXPECT_EQ(engine::JsonUtility::ToJson(pose), R"({"d":["12.5","3.07","-40.1","0","0.71","0","0.71"]})");
}

TEST(PlayerPosAndRot, ARefusedPoseGivesTheOriginUnturned) {
    PlayerPosAndRot pose;
    // One bad component refuses the whole pose. The position texts are readable, yet GetPos gives
    // zero and GetRot the identity, so no half-read pose gets out.
    pose.d = {"1", "2", "3", "0", "0", "0", "NaN"};
    EXPECT_NE(pose.Parse(), "");
    EXPECT_FALSE(pose.IsParsed());
    EXPECT_EQ(pose.GetPos().x, 0.0f);
    EXPECT_EQ(pose.GetRot().w, 1.0f);
}

// ---- BotRecordingData

TEST(BotRecordingData, TheWritersConstructorStartsEmptyListsAndAppends) {
    BotRecordingData ride(4, 1, 120);
    EXPECT_EQ(ride.mapId, 4);
    EXPECT_EQ(ride.championshipId, 1);
    EXPECT_EQ(ride.rankPoints, 120);
    EXPECT_TRUE(ride.inputData.empty());
    EXPECT_TRUE(ride.playerPosData.empty());

    RecordingData update;
    update.inputData.rb = 1;
    // The nearest float to 1.005 lies just below it, so the time is written as "1" and not "1.01".
    ride.AddPlayerData(update, 1.005f);
    PlayerPosAndRot pose;
    pose.d = {"1", "2", "3", "0", "0", "0", "1"};
    ride.AddPlayerPos(pose);
    ASSERT_EQ(ride.inputData.size(), 1u);
    EXPECT_EQ(ride.inputData[0].d, (Texts{"0", "0", "1", "0", "0", "0", "1"}));
    ASSERT_EQ(ride.playerPosData.size(), 1u);
    EXPECT_EQ(ride.playerPosData[0].d, pose.d);
}

TEST(BotRecordingData, ReadsBackWhatItWrote) {
    BotRecordingData ride(2, 3, 50);
    RecordingData update;
    update.inputData.v = 0.5f;
    ride.AddPlayerData(update, 0.5f);
    ride.botId = 9;
    ride.playerWon = true;
    ride.facebookData.id = "123";
    // Comparing the JSON before and after the trip covers every written field at once, without a
    // list of fields to maintain here.
    const std::string text = engine::JsonUtility::ToJson(ride);
    auto read = engine::JsonUtility::FromJson<BotRecordingData>(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(engine::JsonUtility::ToJson(*read), text);
    EXPECT_FLOAT_EQ(read->inputData[0].GetTime(), 0.5f);

    TutorialBotRecordingData tutorial;
    tutorial.abTestId = 2;
    tutorial.botRecordingData = ride;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // It fixes the key order and shows that rideNumber is written even when it is zero.
    EXPECT_EQ(engine::JsonUtility::ToJson(tutorial).rfind(R"({"abTestId":2,"rideNumber":0,"botRecordingData":{)", 0),
              0u);
}

}  // namespace
