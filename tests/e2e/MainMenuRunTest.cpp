// The main menu as the runner prints it: on the boot road, and on the README's walk to the
// championship screen and back with the back key.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// Where `line` first stands in the run's output; npos when it does not.
std::size_t At(const ProgramRun& run, const std::string& line, std::size_t from = 0) {
    return run.output.find(line, from);
}

TEST(MainMenuRun, TheBootRoadSaysWhatTheMainMenuShows) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(e2e::DataOption(data.path()) + " --seed 7");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    const std::size_t menu = At(run, "scene loaded: MainMenu");
    ASSERT_NE(menu, std::string::npos);
    const std::size_t bar = At(run, "main menu: Guest", menu);
    ASSERT_NE(bar, std::string::npos);
    EXPECT_NE(At(run, ", 500 coins, 20 gems\n", bar), std::string::npos);
}

TEST(MainMenuRun, TheReadmeWalkOpensTheChampionshipScreenAndTheBackKeyClosesIt) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(e2e::DataOption(data.path()) +
                              " --seed 7 --press LoginPopup/Panel/GuestButton"
                              " --press MainMenuScreen/Panel/ChampionshipsButton --press @back");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    std::size_t at = 0;
    for (const char* line : {"main menu: Guest", "menus: MainMenuScreen, ChampionshipMenu\n",
                             "pressed: MainMenuScreen/Panel/ChampionshipsButton (\"Championships\")",
                             "pressed: @back, the back key", "menus: MainMenuScreen\n"}) {
        const std::size_t next = At(run, line, at);
        ASSERT_NE(next, std::string::npos) << "missing after the lines before it: " << line;
        at = next;
    }
    // A new guest has a daily reward to claim and the settings reminder of the day.
    EXPECT_TRUE(Has(run, "indicators: daily !, settings !\n"));
}

TEST(MainMenuRun, TheBackKeyWithoutAFirstSceneIsPendingAtTheEnd) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(e2e::DataOption(data.path()) + " --frames 60 --press @back");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run, "could not press the back key"));
}

}  // namespace
