// Whole attempts of the jump event as the runner plays them (`kordavin --jump`): signed in,
// the difficulty chosen, the event scene loaded, the tutorial closed, the slider's handle
// dragged and the tap bar tapped by the runner's driver, back to the main menu. The attempts
// run in this process on the embedded default, so that the outcome can be read; one run of
// the real program checks the command line's road and its exit status.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/kordavin/HeadlessGame.h"
#include "app/kordavin/JumpAttempt.h"
#include "engine/core/Clock.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

constexpr std::uint32_t kSeed = 11;
// A Wednesday after the event's start (the shipped start is 2026-01-05 10:00): the event is open.
constexpr const char* kEventOpenUtc = "2026-01-14T10:00";
constexpr std::int64_t kEventOpenTicks =
    engine::TestUtcClock::kDefaultStart + (13LL * 86400 + 10 * 3600) * engine::UtcClock::kTicksPerSecond;

struct Attempt {
    JumpOutcome outcome;
    int status = -1;
    std::vector<std::string> lines;
    // The easy difficulty's thresholds as the run's remote configuration held them.
    std::vector<std::int32_t> thresholds;
};

Attempt Play(const std::string& difficulty, JumpQte qte, std::uint32_t seed = kSeed) {
    testing_support::TempDir data;
    Attempt attempt;
    std::string error;
    auto run = HeadlessGame::Boot(data.path(), seed, error, kEventOpenTicks);
    if (!run) {
        attempt.lines.push_back("boot failed: " + error);
        return attempt;
    }
    for (const auto& d : FbRemoteConfig::longestJumpDifficultiesConfig.difficulties)
        if (d.difficulty == "easy") attempt.thresholds = d.distances;
    attempt.status = RunJumpAttempt(
        run->game(), difficulty, qte, run->frame(), run->frame() + kJumpFrames,
        [&](const std::string& line) { attempt.lines.push_back(line); }, &attempt.outcome);
    return attempt;
}

std::string Said(const Attempt& attempt) {
    std::string text;
    for (const auto& line : attempt.lines) text += line + "\n";
    return text;
}

bool SaidLine(const Attempt& attempt, const std::string& start) {
    for (const auto& line : attempt.lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

struct QteCase {
    const char* name;
    JumpQte qte;
    bool landed;
    // Thresholds of easy passed at least, and at most.
    std::size_t passedAtLeast;
    std::size_t passedAtMost;
};

void PrintTo(const QteCase& c, std::ostream* os) { *os << c.name; }

class JumpAttempts : public testing::TestWithParam<QteCase> {};

// Every sample perfect and a tap in the window passes easy's last threshold and wins its
// last crate; the handle beyond the window and a tap outside it still win easy's first; no
// tap at all throws the rider off, and the attempt wins nothing. Each comes back to the menu.
TEST_P(JumpAttempts, EndBackInTheMainMenuWithWhatTheQuickTimeBarsEarned) {
    const QteCase& c = GetParam();
    const Attempt a = Play("easy", c.qte);
    SCOPED_TRACE(Said(a));
    ASSERT_EQ(a.status, 0);
    ASSERT_FALSE(a.thresholds.empty());
    const JumpOutcome& o = a.outcome;
    EXPECT_TRUE(o.backInMenu);
    EXPECT_EQ(o.ticks, 4) << "the countdown's ticks";
    EXPECT_GT(o.samples, 0);
    EXPECT_EQ(o.tapped, c.qte != JumpQte::Miss);
    EXPECT_EQ(o.landed, c.landed);
    EXPECT_EQ(o.crashed, !c.landed);
    std::size_t passed = 0;
    for (std::int32_t threshold : a.thresholds)
        if (o.distance > static_cast<float>(threshold)) ++passed;
    EXPECT_GE(passed, c.passedAtLeast);
    EXPECT_LE(passed, c.passedAtMost);
    EXPECT_EQ(o.crate, static_cast<int>(passed) - 1) << "the farthest crate passed, none received before";
    if (c.landed) {
        EXPECT_TRUE(SaidLine(a, "landed: ")) << "landed: D m after T s in the air";
        EXPECT_GT(o.timeInAir, 1.0f);
        EXPECT_TRUE(SaidLine(a, "reward: ") && !SaidLine(a, "reward: none"));
    } else {
        EXPECT_TRUE(o.riderFell) << "the rider falls as a ragdoll";
        EXPECT_EQ(o.distance, 0.0f);
        EXPECT_TRUE(SaidLine(a, "crash: "));
        EXPECT_TRUE(SaidLine(a, "crate: none"));
        EXPECT_TRUE(SaidLine(a, "reward: none"));
    }
    EXPECT_TRUE(SaidLine(a, "tutorial: closed"));
    EXPECT_TRUE(SaidLine(a, "back in the main menu"));
}

INSTANTIATE_TEST_SUITE_P(Table, JumpAttempts,
                         testing::Values(QteCase{"perfect passes easy's last", JumpQte::Perfect, true, 4, 4},
                                         QteCase{"sloppy passes easy's first", JumpQte::Sloppy, true, 1, 2},
                                         QteCase{"a missed tap crashes", JumpQte::Miss, false, 0, 0}),
                         testing_support::CaseName{});

// Two attempts of one seed, each in a fresh game, touch down on the same bits.
TEST(JumpAttemptSeed, TwoRunsWithOneSeedLandBitIdentically) {
    const Attempt first = Play("easy", JumpQte::Perfect);
    const Attempt second = Play("easy", JumpQte::Perfect);
    SCOPED_TRACE(Said(first) + "----\n" + Said(second));
    ASSERT_TRUE(first.outcome.landed && second.outcome.landed);
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    EXPECT_EQ(bits(first.outcome.distance), bits(second.outcome.distance));
    EXPECT_EQ(bits(first.outcome.timeInAir), bits(second.outcome.timeInAir));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(bits(first.outcome.touchdown[axis]), bits(second.outcome.touchdown[axis]))
            << "axis " << axis;
    EXPECT_EQ(first.lines, second.lines);
}

// Four attempts of easy in one game: each walks the badge, the difficulty and Enter, and the
// event menu it comes back to has one attempt less and, after a perfect landing, one crate
// less on its labels and on the road; the fourth finds no attempt and the buy buttons.
TEST(JumpAttemptRuns, FourEasyRunsSpendTheAttemptsAndTheWonCratesLeaveTheMenu) {
    testing_support::TempDir data;
    std::string error;
    auto run = HeadlessGame::Boot(data.path(), kSeed, error, kEventOpenTicks);
    ASSERT_TRUE(run) << error;
    std::vector<std::vector<std::string>> said(4);
    std::vector<int> status(4, -1);
    std::vector<JumpOutcome> outcomes(4);
    for (std::size_t r = 0; r < 4; ++r)
        status[r] = RunJumpAttempt(
            run->game(), "easy", JumpQte::Perfect, run->frame(), run->frame() + kJumpFrames,
            [&](const std::string& line) { said[r].push_back(line); }, &outcomes[r]);
    std::string all;
    for (std::size_t r = 0; r < 4; ++r) {
        all += "---- run " + std::to_string(r + 1) + "\n";
        for (const auto& line : said[r]) all += line + "\n";
    }
    SCOPED_TRACE(all);
    auto menuAfter = [&](std::size_t r) {
        for (const auto& line : said[r])
            if (line.rfind("back in the event menu: ", 0) == 0) return line;
        return std::string();
    };
    auto has = [](const std::string& line, const std::string& part) {
        return line.find(part) != std::string::npos;
    };
    for (std::size_t r = 0; r < 3; ++r) {
        ASSERT_EQ(status[r], 0) << "run " << r + 1;
        EXPECT_TRUE(outcomes[r].landed) << "run " << r + 1;
    }
    // The first run wins easy's farthest crate (26 m), the second the farthest left (20 m), the
    // third the next (14 m).
    std::string before;
    for (const auto& line : said[0])
        if (before.empty() && line.rfind("event menu: ", 0) == 0) before = line;
    EXPECT_TRUE(has(before, "3 attempts left") && has(before, "26 m") && has(before, "(4 marks on the road)"))
        << before;
    const std::string first = menuAfter(0), second = menuAfter(1), third = menuAfter(2);
    EXPECT_TRUE(has(first, "2 attempts left") && !has(first, "26 m") && has(first, "20 m") &&
                has(first, "(3 marks on the road)"))
        << first;
    EXPECT_TRUE(has(second, "attempts: 1 free attempt") && !has(second, "20 m") && has(second, "14 m") &&
                has(second, "(2 marks on the road)"))
        << second;
    EXPECT_TRUE(has(third, "no attempts left, buy: 1 attempt for 0.99$ | 5 attempts for 3.99$") &&
                !has(third, "14 m") && has(third, "8 m") && has(third, "(1 marks on the road)"))
        << third;
    EXPECT_TRUE(has(first, "Personal best: ")) << first;
    // The fourth finds the buy buttons and rides nothing.
    EXPECT_EQ(status[3], 0);
    EXPECT_EQ(outcomes[3].samples, 0);
    bool noAttempt = false;
    for (const auto& line : said[3])
        noAttempt = noAttempt || has(line, "no attempt left: the buy buttons show");
    EXPECT_TRUE(noAttempt);
}

TEST(JumpAttemptDifficulty, AnUnknownDifficultyIsRefusedAndPlaysNothing) {
    const Attempt a = Play("extreme", JumpQte::Perfect);
    EXPECT_EQ(a.status, 3);
    EXPECT_TRUE(SaidLine(a, "jump event: no difficulty 'extreme'")) << Said(a);
    EXPECT_FALSE(a.outcome.backInMenu);
}

// The program's own road: `kordavin --jump easy` signs in, plays and exits 0 once back in
// the main menu.
TEST(JumpRun, KordavinJumpEasyComesBackToTheMainMenuAndExitsZero) {
    testing_support::TempDir data;
    ProgramRun run =
        Kordavin(e2e::DataOption(data.path()) + "--seed 5 --utc " + kEventOpenUtc + " --jump easy");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::FirstMissingInOrder(
                  run, {"scene loaded: MainMenu", "jump event: easy", "pressed the badge", "event menu: ",
                        "pressed Enter", "scene loaded: JumpEvent", "countdown: 4", "countdown: 1",
                        "sample 1: ", "tap at ", "landed: ", "best: ", "crate: 4", "scene loaded: MainMenu",
                        "reward: ", "back in the main menu", "back in the event menu: "}),
              "");
}

TEST(JumpRun, KordavinJumpWithAnUnknownDifficultyExitsThree) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(e2e::DataOption(data.path()) + "--seed 5 --jump extreme");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_TRUE(Has(run, "--jump did not end back in the main menu")) << run.output;
}

class JumpArguments : public testing::TestWithParam<e2e::ArgumentsCase> {};

TEST_P(JumpArguments, AreRefusedWithTheirReason) {
    const e2e::ArgumentsCase& c = GetParam();
    ProgramRun run = Kordavin(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(Has(run, c.says)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, JumpArguments,
    testing::Values(e2e::ArgumentsCase{"jump without a difficulty", "--jump", 2, "--jump needs a difficulty"},
                    e2e::ArgumentsCase{"qte of another kind", "--jump easy --qte good", 2,
                                       "--qte takes perfect, sloppy or miss"},
                    e2e::ArgumentsCase{"qte without a jump", "--qte miss", 2, "--qte follows the --jump"}),
    testing_support::CaseName{});

}  // namespace
