// The real `kordavin` with a duel in its queue: calls before and after the duel in command-line
// order, and `--booster N`, whose hands choose, equip and ready a booster in the pre-race menu,
// paid from the boosters the local game server keeps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Count;
using e2e::FirstMissingInOrder;
using e2e::Has;
using e2e::ProgramRun;

// Runs the program once per test, each time on an empty data folder with seed 7, and judges it by
// exit status and printed text alone, because the folder is gone once the run returns. Tests that
// care about sequence list the expected texts for FirstMissingInOrder and compare its answer with
// an empty string. The queue tests put a purchase or a use around the duel, while the booster
// tests follow one booster from the menu to the spent count, or show that the duel goes on without
// one.
ProgramRun OnFreshData(const std::string& arguments) {
    testing_support::TempDir data;
    return e2e::Kordavin(e2e::DataOption(data.path()) + arguments + " --seed 7");
}

TEST(DuelQueueRun, CallsBeforeAndAfterTheDuelRunWhereTheyStand) {
    const ProgramRun run = OnFreshData("--call BuyBooster:0,0 --duel --call UseBooster:0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    // The counts prove the positions: the purchase leaves 2 of booster 0 before the duel starts,
    // and the use after the return takes it to 1. Running both calls first would break this order.
    EXPECT_EQ(
        FirstMissingInOrder(run, {"call BuyBooster:0,0: ok: boosters 2,1,1\n",
                                  "pressed: MainMenuScreen/Panel/ChampionshipsButton", "state GameStarted\n",
                                  "back in MainMenu: ", "call UseBooster:0: ok: used, boosters 1,1,1\n",
                                  "balances: soft 500, hard 10, boosters 1,1,1, "}),
        "");
    // The duel says only its own calls, not those of the items around it.
    EXPECT_FALSE(Has(run, "backend call: OnBuyBooster"));
}

// Exit status 3 alone would not show that the queue stopped, so the purchase behind the failed
// duel must leave no line at all.
TEST(DuelQueueRun, ADuelThatDoesNotEndInTheMainMenuEndsTheRunBeforeTheItemsAfterIt) {
    const ProgramRun run = OnFreshData("--duel --backend-fault TryEnterChampionshipV2 --call BuyBooster:0,0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run, "the entry failed: "));
    EXPECT_FALSE(Has(run, "call BuyBooster:0,0"));
    EXPECT_TRUE(Has(run, "kordavin: --duel did not end back in the main menu\n"));
}

TEST(BoosterDuelRun, BoosterZeroIsBoughtThenUsedInTheDuelAndOneIsGone) {
    const ProgramRun run = OnFreshData("--call BuyBooster:0,0 --duel --booster 0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(FirstMissingInOrder(
                  run, {"call BuyBooster:0,0: ok: boosters 2,1,1\n", "state WaitForPlayersToLoadGame\n",
                        "booster menu shown: boosters 2,1,1\n", "the player chooses booster nitro (0)\n",
                        "pressed: ChooseBoosterMenu/Panel/Items/Booster0 ",
                        "pressed: ChooseBoosterMenu/Panel/EquipButton ",
                        "pressed: ChooseBoosterMenu/Panel/ReadyButton ", "backend call: OnUseBooster\n",
                        "booster use: used, boosters 1,1,1\n",
                        "bot's booster: ", "count 4\nthe countdown restarted at 4\n", "state GameStarted\n",
                        "back in MainMenu: "}),
              "");
    // A second use call would spend another booster, so the counts must be exactly one, besides
    // the order checked above.
    EXPECT_EQ(Count(run, "backend call: OnUseBooster"), 1u);
    EXPECT_EQ(Count(run, "bot's booster: "), 1u);
    EXPECT_TRUE(Has(run, "analytics [backend] booster_used_1_1,"));
}

struct MissCase {
    const char* name;
    const char* arguments;
    const char* says;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class BoosterNotChosen : public testing::TestWithParam<MissCase> {};

TEST_P(BoosterNotChosen, IsSaidAndTheDuelGoesOnWithoutOne) {
    const MissCase& c = GetParam();
    const ProgramRun run = OnFreshData(c.arguments);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, c.says));
    EXPECT_FALSE(Has(run, "pressed: ChooseBoosterMenu/"));
    EXPECT_FALSE(Has(run, "backend call: OnUseBooster"));
    EXPECT_TRUE(Has(run, "bot's booster: "));
    EXPECT_TRUE(Has(run, "back in MainMenu: "));
}

// In the first case the queued use spends the single nitro of a fresh player, 1 to 0, before the
// duel asks for it. In the second, position 5 lies past the three listed, 0 to 2.
INSTANTIATE_TEST_SUITE_P(Cases, BoosterNotChosen,
                         testing::Values(MissCase{"none left", "--call UseBooster:0 --duel --booster 0",
                                                  "--booster 0: the player owns no nitro; none is chosen\n"},
                                         MissCase{
                                             "beyond the menu", "--duel --booster 5",
                                             "--booster 5: the menu lists 3 boosters; none is chosen\n"}),
                         testing_support::CaseName());

}  // namespace
