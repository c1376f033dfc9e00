// The real `kordavin` running its queue in command-line order: calls before and after a duel.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::ProgramRun;

ProgramRun OnFreshData(const std::string& arguments) {
    testing_support::TempDir data;
    return e2e::Kordavin(e2e::DataOption(data.path()) + arguments + " --seed 7");
}

// The first of `lines` that the run did not print after the one before it; empty when all
// stand in that order.
std::string FirstMissingInOrder(const ProgramRun& run, std::initializer_list<const char*> lines) {
    std::size_t at = 0;
    for (const char* line : lines) {
        at = run.output.find(line, at);
        if (at == std::string::npos) return line;
    }
    return {};
}

TEST(DuelQueueRun, CallsBeforeAndAfterTheDuelRunWhereTheyStand) {
    const ProgramRun run = OnFreshData("--call BuyBooster:0,0 --duel --call UseBooster:0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(FirstMissingInOrder(run, {"call BuyBooster:0,0: ok: boosters 2,1,1\n",
                                        "pressed: MainMenuScreen/Panel/ChampionshipsButton",
                                        "state GameStarted\n", "back in MainMenu: ",
                                        "call UseBooster:0: ok: used, boosters 1,1,1\n",
                                        "balances: soft 500, hard 10, boosters 1,1,1, "}),
              "");
    // The duel says only its own calls, not those of the items around it.
    EXPECT_FALSE(Has(run, "backend call: OnBuyBooster"));
}

TEST(DuelQueueRun, ADuelThatDoesNotEndInTheMainMenuEndsTheRunBeforeTheItemsAfterIt) {
    const ProgramRun run = OnFreshData("--duel --backend-fault TryEnterChampionshipV2 --call BuyBooster:0,0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run, "the entry failed: "));
    EXPECT_FALSE(Has(run, "call BuyBooster:0,0"));
    EXPECT_TRUE(Has(run, "kordavin: --duel did not end back in the main menu\n"));
}

}  // namespace
