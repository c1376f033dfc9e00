/*
 * Checks how match results are ordered by their score texts and how an opponent's data is
 * replaced. The order is tested as a table: each case gives scores with the own entry first and
 * the ids expected after sorting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/duel/match/MatchRecords.h"
#include "tests/support/CaseNames.h"

namespace {

struct SortCase {
    std::string name;
    std::vector<std::string> scores;  // own entry first
    std::vector<std::string> sortedIds;
};
// Lets GoogleTest print the case name on a failure instead of the raw bytes of the struct.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class ResultOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(ResultOrder, TheOwnEntryWinsOnlyWhenStrictlyFaster) {
    MatchResults results;
    const char* ids[] = {"me", "bot", "third"};
    // Ids go by position, so a case may hold at most three scores.
    for (std::size_t i = 0; i < GetParam().scores.size(); ++i)
        results.results.push_back({ids[i], std::string("name ") + ids[i], GetParam().scores[i]});
    std::vector<std::string> sorted;
    for (const auto& entry : results.GetSortedResults()) sorted.push_back(entry.id);
    EXPECT_EQ(sorted, GetParam().sortedIds);
    // In place.
    EXPECT_EQ(results.results.front().id, GetParam().sortedIds.front());
}

// Scores are compared as numbers and the own entry goes after equal ones: 50, 50, 40 becomes
// third, bot, me. A text that cannot be read counts as unfinished. If "61,5" were read as 61.5 it
// would beat 63, so the expected loss shows that the comma is refused.
INSTANTIATE_TEST_SUITE_P(
    MatchResults, ResultOrder,
    ::testing::Values(
        SortCase{"own faster", {"61.2", "63.5"}, {"me", "bot"}},
        SortCase{"own slower", {"64", "63.5"}, {"bot", "me"}},
        SortCase{"a tie puts the opponent first", {"63.5", "63.5"}, {"bot", "me"}},
        SortCase{"opponent unfinished", {"70.25", "999999"}, {"me", "bot"}},
        SortCase{"one entry is left alone", {"80"}, {"me"}},
        SortCase{"an unreadable own score sorts as unfinished", {"sixty", "63.5"}, {"bot", "me"}},
        SortCase{"an unreadable opponent score sorts as unfinished", {"63.5", ""}, {"me", "bot"}},
        SortCase{"both unreadable: a tie", {"x", "y"}, {"bot", "me"}},
        SortCase{"a comma is no decimal mark", {"61,5", "63"}, {"bot", "me"}},
        SortCase{"three entries by time, own after equals", {"50", "50", "40"}, {"third", "bot", "me"}}),
    testing_support::CaseName());

// SetData must renew both the plain name and the avatar's own copy of it, or the two would show
// different names.
TEST(MatchRecordsTest, AnOpponentsDataMakesANewAvatar) {
    OpponentInfo info("Old");
    EXPECT_EQ(info.name, "Old");
    info.SetData("Rosa", SpriteName{"rosa"});
    EXPECT_EQ(info.name, "Rosa");
    EXPECT_EQ(info.namedAvatar.name, "Rosa");
    EXPECT_EQ(info.namedAvatar.sprite, SpriteName{"rosa"});
    OpponentInfo withPicture("Ben", SpriteName{"ben"});
    EXPECT_EQ(withPicture.namedAvatar.name, "Ben");
}

}  // namespace
