/*
 * Checks which recorded entry a cursor reports for a replay time, by index. A table asks fixed
 * questions of a fresh cursor and of one already moved to the end, with ordered and unordered
 * lists. A second test covers the order flag, and the last one compares one long-lived cursor with
 * a plain scan while time mostly grows and sometimes jumps back.
 */
#include "game/duel/InputEntryCursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "tests/support/CaseNames.h"

namespace {

// The inputs stay at their defaults because only the times decide which entry is picked.
std::vector<PlayerInputDataTime> Entries(const std::vector<float>& times) {
    std::vector<PlayerInputDataTime> entries;
    for (float t : times) entries.emplace_back(PlayerInputData(), t);
    return entries;
}

struct EntryCase {
    const char* name;
    std::vector<float> times;
    float at;
    // An index into times; nullopt is expected only for the empty list.
    std::optional<std::size_t> expected;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryInEffectTable : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryInEffectTable, PicksTheEntryBeforeTheFirstLaterOne) {
    InputEntryCursor cursor(Entries(GetParam().times));
    EXPECT_EQ(cursor.EntryAt(GetParam().at), GetParam().expected);
    // A cursor that has gone further first gives the same answer.
    InputEntryCursor later(Entries(GetParam().times));
    // 1000 is later than every time in the table, so the next question makes the cursor go back.
    later.EntryAt(1000.0f);
    EXPECT_EQ(later.EntryAt(GetParam().at), GetParam().expected);
}

const std::vector<float> kThree = {0.0f, 1.5f, 3.0f};

// The search for a later entry starts at index 1, so a time before the first entry still gives 0.
// In the unordered list 2.0, 0.5, 1.0 at 0.7, index 1 is not later but index 2 is, which gives 1.
// With equal times the last of them wins.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryInEffectTable,
    testing::Values(EntryCase{"start", kThree, 0.0f, 0}, EntryCase{"just before the second", kThree, 1.49f, 0},
                    EntryCase{"at the second", kThree, 1.5f, 1}, EntryCase{"before the last", kThree, 2.9f, 1},
                    EntryCase{"at the last", kThree, 3.0f, 2}, EntryCase{"long after", kThree, 99.0f, 2},
                    EntryCase{"one entry at the start", {2.0f}, 0.0f, 0},
                    EntryCase{"one entry later on", {2.0f}, 50.0f, 0}, EntryCase{"none", {}, 1.0f, std::nullopt},
                    EntryCase{"first entry late", {1.0f, 2.0f}, 0.5f, 0},
                    EntryCase{"equal times", {0.0f, 1.0f, 1.0f, 2.0f}, 1.0f, 2},
                    EntryCase{"unordered before the dip", {0.0f, 3.0f, 1.5f}, 2.0f, 0},
                    EntryCase{"unordered after all", {0.0f, 3.0f, 1.5f}, 3.0f, 2},
                    EntryCase{"unordered early", {2.0f, 0.5f, 1.0f}, 0.7f, 1},
                    EntryCase{"unordered between", {2.0f, 0.5f, 1.0f}, 1.2f, 2}),
    testing_support::CaseName());

TEST(InputEntryCursor, KnowsWhetherAListIsInTimeOrder) {
    EXPECT_TRUE(InputEntryCursor(Entries(kThree)).ordered());
    EXPECT_TRUE(InputEntryCursor(Entries({1.0f, 1.0f})).ordered());
    EXPECT_FALSE(InputEntryCursor(Entries({1.0f, 0.5f})).ordered());
}

// Over a replay's growing times, with a jump back now and then (a resync), the cursor
// answers what the scan of every entry answers.
TEST(InputEntryCursor, FollowsAReplayAsTheScanWould) {
    std::mt19937 random(21);
    std::uniform_real_distribution<float> gap(0.0f, 0.3f);
    std::vector<float> times = {0.0f};
    // Every seventh gap is zero, which puts runs of equal times into the list.
    for (int i = 0; i < 300; ++i) times.push_back(times.back() + (i % 7 == 0 ? 0.0f : gap(random)));
    auto entries = Entries(times);
    for (auto& e : entries) times[&e - entries.data()] = e.GetTime();  // the times as written
    InputEntryCursor cursor(entries);
    float t = 0.0f;
    for (int step = 0; step < 4000; ++step) {
        // Steps 996, 1993, 2990 and 3987 halve the time. The first jump goes from about 19.92 to
        // 9.96, far behind the entry the cursor has reached.
        t = step % 997 == 996 ? t * 0.5f : t + 0.02f;
        std::size_t expected = times.size() - 1;
        for (std::size_t i = 1; i < times.size(); ++i)
            if (times[i] > t) {
                expected = i - 1;
                break;
            }
        ASSERT_EQ(cursor.EntryAt(t), expected) << "t " << t;
    }
}

}  // namespace
