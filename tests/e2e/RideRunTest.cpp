// The runner's single ride: `kordavin --ride MAP` signs in, presses the main menu's Play
// button and rides the map to its finish with hands on the chosen control scheme.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::ProgramRun;

// Each call makes its own data folder, so two rides in one test cannot influence each other
// through saved state. The seed and folder go after the caller's arguments, which matters to the
// cases that end in an option without its value.
ProgramRun Ride(const std::string& arguments) {
    testing_support::TempDir data;
    return e2e::Kordavin(arguments + " --seed 7 --data '" + data.path().string() + "'");
}

// The ride's time from "finished in 63.42 s, ...", or -1.
float FinishTime(const ProgramRun& run) { return e2e::Said(run, "finished in ").value_or(-1.0f); }

// The lines from the ride's start to its finish.
std::vector<std::string> RideLines(const ProgramRun& run) {
    // Both the `ride on ` line and the `finished in ` line are included. If the ride never
    // finishes, the result runs to the end of the output; if it never starts, the result is empty.
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ride on ", 0) == 0) inside = true;
        if (inside) lines.push_back(line);
        // Stops at the first finish line even when no ride has started, so nothing printed after
        // the finish gets into the comparison.
        if (line.rfind("finished in ", 0) == 0) break;
    }
    return lines;
}

// The overlay's lines ("HUD: 43 km/h, 00:20, 1st"), in order.
std::vector<std::string> HudLines(const ProgramRun& run) {
    std::vector<std::string> hud;
    for (const std::string& line : RideLines(run))
        if (line.rfind("HUD: ", 0) == 0) hud.push_back(line);
    return hud;
}

// Builds the whole expected line, such as `bike rarities: frame stock, wheels stock, ...`, down to
// its newline, so an extra part at the end fails the match. The text ends in a colon only before
// the first part, which is how that part gets a plain space and the others a comma.
std::string Rarities(const std::string& rarity) {
    std::string line = "bike rarities:";
    const char* types[] = {"frame",  "wheels",    "fork",   "suspension",
                           "brakes", "handlebar", "cogset", "crankset"};
    for (const char* type : types) line += std::string(line.back() == ':' ? " " : ", ") + type + " " + rarity;
    return line + "\n";
}

struct MapCase {
    const char* name;
    int map;
    int scheme;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class RideRun : public ::testing::TestWithParam<MapCase> {};

TEST_P(RideRun, FinishesTheMap) {
    const auto& c = GetParam();
    ProgramRun run = Ride("--ride " + std::to_string(c.map) + " --controls " + std::to_string(c.scheme));
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "signed in as Guest"));
    EXPECT_TRUE(Has(run, "pressed: MainMenuScreen/Panel/PlayButton"));
    EXPECT_TRUE(Has(run, "scene loaded: Map_" + std::to_string(c.map)));
    EXPECT_TRUE(Has(run, "scene loaded: Track (additive)"));
    // One search string over several lines demands that they follow each other directly, so the
    // order is checked as well as the presence.
    EXPECT_TRUE(Has(run, "count 3\ncount 2\ncount 1\nrace started\n"));
    // The race camera follows the bike from before the count.
    EXPECT_TRUE(Has(run, "camera on\ncount 3\n"));
    EXPECT_TRUE(Has(run, "t 10.0 s: "));
    EXPECT_TRUE(Has(run, Rarities("stock")));
    // Every 10 s the overlay as shown: the speed, the clock at the mark, the single rider first.
    const std::vector<std::string> hud = HudLines(run);
    // One line comes every 10 s, so four lines mean a ride of at least 40 s. The assertion also
    // keeps the loop below from passing on an empty list.
    ASSERT_GE(hud.size(), 4u);
    for (std::size_t i = 0; i < hud.size(); ++i) {
        // The first line belongs to the 10 s mark, not to 0: index 0 gives 10 and `00:10`, index 5
        // gives 60 and `01:00`.
        const int seconds = static_cast<int>(10 * (i + 1));
        // Right for 0 to 99 only, since each digit is made from a single character.
        auto two = [](int v) {
            return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
        };
        const std::string clock = two(seconds / 60) + ":" + two(seconds % 60);
        EXPECT_TRUE(std::regex_match(hud[i], std::regex("HUD: [0-9]+ km/h, " + clock + ", 1st"))) << hud[i];
    }
    // A missing finish line gives -1, so this also fails when the ride never finished.
    EXPECT_GT(FinishTime(run), 0.0f);
    // Riding the course forward never shows the wrong-way warning.
    EXPECT_FALSE(Has(run, "wrong-way warning shown"));
    // The slider steers smoothly: that bike never leaves the road.
    if (c.scheme == 5) {
        // The leading space makes the number exactly 0; without it `10 respawns` would match too.
        EXPECT_TRUE(Has(run, " 0 respawns\n"));
    }
}

// Six maps on three schemes give 18 cases. Both pairs of loops must keep the same order, because a
// name is matched to its case by position alone: the first name, `map 0 slider 5`, goes with map 0
// and scheme 5.
std::vector<MapCase> EveryMapOnThreeSchemes() {
    // `MapCase` holds only a pointer to its name, so the strings must outlive the cases. The
    // vector is static and complete before any pointer is taken, so no later growth can move the
    // strings.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int map = 0; map <= 5; ++map)
            for (const char* scheme : {"slider 5", "buttons 0", "tilt 7"})
                n.push_back("map " + std::to_string(map) + " " + scheme);
        return n;
    }();
    std::vector<MapCase> cases;
    std::size_t i = 0;
    for (int map = 0; map <= 5; ++map)
        for (int scheme : {5, 0, 7}) cases.push_back({names[i++].c_str(), map, scheme});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RideRun, ::testing::ValuesIn(EveryMapOnThreeSchemes()),
                         testing_support::CaseName());

class RideTimes : public ::testing::TestWithParam<int> {};

// The 8 % is measured against the same map's stock time: a stock ride of 60 s allows the best bike
// at most 60 * 0.92 = 55.2 s.
TEST_P(RideTimes, TheStockBikeTakesFortyFiveToAHundredSecondsAndTheBestAtLeastEightPercentLess) {
    const int map = GetParam();
    ProgramRun stock = Ride("--ride " + std::to_string(map) + " --controls 5 --parts stock");
    ProgramRun best = Ride("--ride " + std::to_string(map) + " --controls 5 --parts best");
    SCOPED_TRACE(stock.output + best.output);
    const float stockTime = FinishTime(stock);
    const float bestTime = FinishTime(best);
    EXPECT_GE(stockTime, 45.0f);
    EXPECT_LE(stockTime, 100.0f);
    // Needed beside the upper limit, which the -1 of an unfinished ride would meet.
    EXPECT_GT(bestTime, 0.0f);
    EXPECT_LE(bestTime, stockTime * 0.92f);
    EXPECT_TRUE(Has(stock, Rarities("stock")));
    EXPECT_TRUE(Has(best, Rarities("epic")));
}

// The end of the range is excluded, so this covers maps 0 to 5. The names use an underscore
// because GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RideTimes, ::testing::Range(0, 6),
                         [](const auto& info) { return "map_" + std::to_string(info.param); });

// Map 0's jump: the ride tells its start and its landing, in that order, before the finish.
TEST(RideJumps, TheRideTellsEachJumpAndItsLanding) {
    ProgramRun run = Ride("--ride 0 --controls 5");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = RideLines(run);
    // Gives the index of the first ride line with this start, or -1, so that positions can be
    // compared as order.
    auto first = [&](const std::string& start) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const int jump = first("jump started at ");
    const int landing = first("landed ");
    // Once the jump is known to be at 0 or later, a landing that is missing (-1) also fails the
    // comparison that follows.
    ASSERT_GE(jump, 0);
    EXPECT_GT(landing, jump);
    EXPECT_GE(first("pedalling stops at "), 0);
}

TEST(RideRepeat, TwoRunsWithOneSeedPrintTheSameLines) {
    ProgramRun first = Ride("--ride 2 --controls 0");
    ProgramRun second = Ride("--ride 2 --controls 0");
    SCOPED_TRACE(first.output);
    ASSERT_EQ(first.status, 0);
    // Only the ride's lines are compared, because the two runs use different data folders. The
    // size check below keeps two empty or very short rides from counting as equal.
    EXPECT_EQ(RideLines(first), RideLines(second));
    EXPECT_GT(RideLines(first).size(), 8u);
}

using e2e::ArgumentsCase;

class RideArguments : public ::testing::TestWithParam<ArgumentsCase> {};

// `Ride` appends its own options, so the case `--ride` becomes `--ride --seed 7 ...`: the program
// must not take the next option for the map id.
TEST_P(RideArguments, AreChecked) {
    const auto& c = GetParam();
    ProgramRun run = Ride(c.arguments);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Has(run, c.says)) << c.says;
}

// Status 2 stands for arguments that are refused, and 3 for a valid ride that uses up its frames
// before the finish.
INSTANTIATE_TEST_SUITE_P(
    Table, RideArguments,
    ::testing::Values(
        ArgumentsCase{"an unknown map", "--ride 9", 2, "--ride: no map '9'"},
        ArgumentsCase{"a map that is no number", "--ride Map_x", 2, "--ride: no map 'Map_x'"},
        ArgumentsCase{"no map", "--ride", 2, "--ride needs a map id"},
        ArgumentsCase{"a scheme out of range", "--ride 0 --controls 8", 2,
                      "--controls needs a control scheme from 0 to 7"},
        ArgumentsCase{"a scheme that is no number", "--ride 0 --controls left", 2,
                      "--controls needs a control scheme from 0 to 7"},
        ArgumentsCase{"controls without the ride", "--controls 5", 2, "--controls belongs to --ride"},
        ArgumentsCase{"two modes", "--ride 0 --bike-test", 2, "only one mode at a time"},
        ArgumentsCase{"too few frames", "--ride 0 --frames 600", 3, "no finish within the frames"}),
    testing_support::CaseName());

}  // namespace
