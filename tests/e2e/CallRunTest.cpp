// The real `kordavin` making backend calls as the screens would, on the local game server.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// The lines of a run that say a call and the balances after it, in order.
std::string CallLines(const ProgramRun& run) {
    // Reduces the output to a short transcript, so a test can compare the calls and balances as
    // one text while other reports print in between.
    std::string out;
    std::size_t at = 0;
    while (at < run.output.size()) {
        const std::size_t end = run.output.find('\n', at);
        // The last line may lack a line break. Then `end` is npos, the rest of the text is taken,
        // and the check below leaves the loop before `end + 1` could wrap to 0.
        const std::string line =
            run.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The colon followed by a space marks a line with a result. The colon inside
        // "BuyBooster:0,0" has no space after it and does not count.
        if (line.rfind("call ", 0) == 0 && line.find(": ") != std::string::npos) out += line + "\n";
        if (line.rfind("balances: ", 0) == 0) out += line + "\n";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

TEST(CallRunTest, CallsThatBuyUseAndRunOutKeepTheBalancesCoherent) {
    testing_support::TempDir data;
    // A fresh player holds one booster of each kind and 20 hard; booster 0's smallest pack
    // is one booster for 10 hard.
    ProgramRun run =
        Kordavin(e2e::DataOption(data.path()) +
                 "--call BuyBooster:0,0 --call BuyBooster:0,0 --call BuyBooster:0,0 "
                 "--call UseBooster:0 --call UseBooster:0 --call UseBooster:0 --call UseBooster:0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    // The whole transcript is compared, so order and unchanged balances count too. 20 hard pay for
    // two packs at 10 each, and the third purchase faults without taking anything. Three uses
    // bring booster 0 from 3 to 0. A fourth is no failure but an ok with "none used". The run's
    // status stays 0 although a call failed.
    EXPECT_EQ(CallLines(run),
              "call BuyBooster:0,0: ok: boosters 2,1,1\n"
              "balances: soft 500, hard 10, boosters 2,1,1, jump attempts 3 free and 0 bought\n"
              "call BuyBooster:0,0: ok: boosters 3,1,1\n"
              "balances: soft 500, hard 0, boosters 3,1,1, jump attempts 3 free and 0 bought\n"
              "call BuyBooster:0,0: failed: task faulted\n"
              "balances: soft 500, hard 0, boosters 3,1,1, jump attempts 3 free and 0 bought\n"
              "call UseBooster:0: ok: used, boosters 2,1,1\n"
              "balances: soft 500, hard 0, boosters 2,1,1, jump attempts 3 free and 0 bought\n"
              "call UseBooster:0: ok: used, boosters 1,1,1\n"
              "balances: soft 500, hard 0, boosters 1,1,1, jump attempts 3 free and 0 bought\n"
              "call UseBooster:0: ok: used, boosters 0,1,1\n"
              "balances: soft 500, hard 0, boosters 0,1,1, jump attempts 3 free and 0 bought\n"
              "call UseBooster:0: ok: none used, boosters 0,1,1\n"
              "balances: soft 500, hard 0, boosters 0,1,1, jump attempts 3 free and 0 bought\n");

    // The server kept it: the next run starts from what this one left.
    ProgramRun again = Kordavin(e2e::DataOption(data.path()) + "--call UseBooster:1");
    EXPECT_TRUE(Has(again, "call UseBooster:1: ok: used, boosters 0,0,1\n")) << again.output;
}

// The three free attempts go down one by one. The fourth entry faults and must not push the count
// below 0, and the landing sent after it faults as well and leaves the balances alone.
TEST(CallRunTest, JumpAttemptsAreSpentUntilNoneIsLeft) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(e2e::DataOption(data.path()) +
                              "--call EnterJumpEvent --call EnterJumpEvent --call EnterJumpEvent "
                              "--call EnterJumpEvent --call PlayerLandedInJumpEvent:5,0");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(CallLines(run),
              "call EnterJumpEvent: ok: an attempt spent\n"
              "balances: soft 500, hard 20, boosters 1,1,1, jump attempts 2 free and 0 bought\n"
              "call EnterJumpEvent: ok: an attempt spent\n"
              "balances: soft 500, hard 20, boosters 1,1,1, jump attempts 1 free and 0 bought\n"
              "call EnterJumpEvent: ok: an attempt spent\n"
              "balances: soft 500, hard 20, boosters 1,1,1, jump attempts 0 free and 0 bought\n"
              "call EnterJumpEvent: failed: task faulted\n"
              "balances: soft 500, hard 20, boosters 1,1,1, jump attempts 0 free and 0 bought\n"
              "call PlayerLandedInJumpEvent:5,0: failed: task faulted\n"
              "balances: soft 500, hard 20, boosters 1,1,1, jump attempts 0 free and 0 bought\n");
}

// The messages follow what each operation takes: BuyBooster wants two numbers and UseBooster one,
// while EnterJumpEvent must be given none. "UseBooster:x" has the right count but not a number, so
// the message quotes the value.
const e2e::ArgumentsCase kBadCalls[] = {
    {"no operation", "--call", 2, "--call needs an operation such as BuyBooster:0,1"},
    {"unknown operation", "--call Teleport", 2, "--call: no operation 'Teleport' (--help lists them)"},
    {"missing pack", "--call BuyBooster:0", 2, "--call BuyBooster needs 2 whole numbers separated by commas"},
    {"not a number", "--call UseBooster:x", 2, "--call UseBooster needs 1 whole number, not 'x'"},
    {"arguments for none", "--call EnterJumpEvent:1", 2, "--call EnterJumpEvent takes no arguments, not '1'"},
    {"landing without difficulty", "--call PlayerLandedInJumpEvent:75", 2,
     "--call PlayerLandedInJumpEvent needs a distance in metres and a difficulty id"},
};

class BadCalls : public testing::TestWithParam<e2e::ArgumentsCase> {};

// No data folder is passed, since a malformed call should be turned down from the command line
// alone.
TEST_P(BadCalls, AreRefusedBeforeTheRun) {
    const e2e::ArgumentsCase& c = GetParam();
    ProgramRun run = Kordavin(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(Has(run, c.says)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadCalls, testing::ValuesIn(kBadCalls), testing_support::CaseName());

// The pieces are matched separately, so the column spacing may change. A space right after
// "EnterJumpEvent" shows that no arguments are listed, and the line break after a function's name
// shows that it ends its line.
TEST(CallRunTest, HelpListsTheOperationsBesideTheirFunctions) {
    ProgramRun help = Kordavin("--help");
    EXPECT_TRUE(Has(help, "--call OPERATION[:ARGS]"));
    for (const char* line :
         {"  BuyBooster:BOOSTER,PACK", "OnBuyBooster\n", "  UseBooster:BOOSTER", "OnUseBooster\n",
          "  EnterJumpEvent ", "OnEnterJumpEvent\n", "  PlayerLandedInJumpEvent:DISTANCE,DIFFICULTY",
          "OnPlayerLandedInJumpEvent\n", "  WatchJumpEventAd ", "  WatchFreeBoosterAd "})
        EXPECT_TRUE(Has(help, line)) << line << "\n" << help.output;
}

}  // namespace
