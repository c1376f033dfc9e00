// The real `kordavin` making the garage, crate, daily-reward, ad and shop calls on the
// local game server: what the server allows once, and what it refuses after.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Kordavin;
using e2e::ProgramRun;

// The outcome lines of a run's calls, in order.
std::string Outcomes(const ProgramRun& run) {
    // Rebuilds the call log as one string for an exact comparison. Each kept line gets its newline
    // back, so a last line that ended without one still compares equal to a table entry ending in
    // "\n". Empty output gives an empty string.
    std::string out;
    std::size_t at = 0;
    while (at < run.output.size()) {
        const std::size_t end = run.output.find('\n', at);
        const std::string line = run.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The ": " with its space marks an outcome: in "call PurchaseWithHard:soft_1000: ok"
        // the colon inside the argument has no space after it and does not count, while the second
        // colon does.
        if (line.rfind("call ", 0) == 0 && line.find(": ") != std::string::npos) out += line + "\n";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// One run of several calls against a single player. The calls share state, which is why the same
// call can fail, succeed and fail again within one case, as UpgradeBikePart:4,1 does around the
// crate.
struct RoadCase {
    const char* name;
    const char* calls;
    // Must hold the complete outcome text in order, with "\n" after each line, because it is
    // compared for equality. What an ok line reports differs by call: the daily reward says the
    // amount, soft 100, and 500 + 100 gives the balance 600, while the purchase already says the
    // new balances, hard 0 and soft 1500.
    const char* outcomes;
    // The balances after the last call.
    const char* balances;
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class MetaCallRun : public ::testing::TestWithParam<RoadCase> {};

// The new data folder gives each case an unused player, so a limit used up in one case cannot
// reach another.
TEST_P(MetaCallRun, TheServerAllowsOnceAndRefusesAfter) {
    const RoadCase& c = GetParam();
    testing_support::TempDir data;
    ProgramRun run = Kordavin(e2e::DataOption(data.path()) + "--seed 7 " + c.calls);
    SCOPED_TRACE(run.output);
    // A refused call does not change the exit status: these cases contain "failed: task faulted"
    // lines and still expect 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Outcomes(run), c.outcomes);
    EXPECT_NE(run.output.rfind(std::string("balances: ") + c.balances), std::string::npos);
}

// A fresh player: 500 soft, 20 hard, the stock parts built, no crates.
INSTANTIATE_TEST_SUITE_P(
    Roads, MetaCallRun,
    testing::Values(
        RoadCase{"DailyRewardOnceADay", "--call CollectDailyReward --call CollectDailyReward",
                 "call CollectDailyReward: ok: soft 100\n"
                 "call CollectDailyReward: failed: task faulted\n",
                 "soft 600, hard 20"},
        RoadCase{"CoinsBoughtWithTheTwentyGemsOnce",
                 "--call PurchaseWithHard:soft_1000 --call PurchaseWithHard:soft_1000",
                 "call PurchaseWithHard:soft_1000: ok: hard 0, soft 1500\n"
                 "call PurchaseWithHard:soft_1000: failed: task faulted\n",
                 "soft 1500, hard 0"},
        RoadCase{"APartBuiltFromAJumpCratesCards",
                 "--call UpgradeBikePart:4,1 --call PlayerLandedInJumpEvent:1000,0 --call UpgradeBikePart:4,1 "
                 "--call EquipBikePart:4,1 --call UpgradeBikePart:4,1",
                 "call UpgradeBikePart:4,1: failed: task faulted\n"
                 "call PlayerLandedInJumpEvent:1000,0: ok: crate gold_crate with soft 0, hard 0 and 6 cards\n"
                 "call UpgradeBikePart:4,1: ok: part level 1, soft 500\n"
                 "call EquipBikePart:4,1: ok: part 1 equipped\n"
                 "call UpgradeBikePart:4,1: failed: task faulted\n",
                 "soft 500, hard 20"},
        RoadCase{"TheRatingPaysOnce", "--call AddRewardForRate --call AddRewardForRate",
                 "call AddRewardForRate: ok: hard 25, soft 500\n"
                 "call AddRewardForRate: failed: task faulted\n",
                 "soft 500, hard 25"},
        RoadCase{"AStreakRewardAfterItsAd",
                 "--call ClaimAdStreakReward:0 --call TryToWatchAd:unit --call SetAdStreakWatched "
                 "--call ClaimAdStreakReward:0 --call ClaimAdStreakReward:0",
                 "call ClaimAdStreakReward:0: failed: task faulted\n"
                 "call TryToWatchAd:unit: ok: the video may show\n"
                 "call SetAdStreakWatched: ok: streak ads 0, claimed none\n"
                 "call ClaimAdStreakReward:0: ok: soft 50\n"
                 "call ClaimAdStreakReward:0: failed: task faulted\n",
                 "soft 550, hard 20"}),
    testing_support::CaseName());

}  // namespace
