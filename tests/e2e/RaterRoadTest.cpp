// The real `kordavin` asking for a rating once the play counters reach the configuration.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/DevicePreferences.h"
#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Count;
using e2e::DataOption;
using e2e::Has;
using e2e::Kordavin;
using e2e::PlaySixDuels;
using e2e::ProgramRun;

// First occurrence or npos; check for npos before comparing positions, because npos is larger than
// any real one.
std::size_t At(const ProgramRun& run, const std::string& line) { return run.output.find(line); }

// A run that visits the game without answering a prompt. Its status 0 also shows that the queued
// absence had its turn, since an absence still waiting at the end gives status 3.
constexpr const char* kStay = "--frames 600 --away 1s";
// The rating adds 5 to the starting 20 hard, giving 25, and leaves soft at 500. The line holds
// both the change and the balances, so a payment on top of another one would not match.
constexpr const char* kRewardLine = "rater: reward hard +5, soft +0; balances hard 25, soft 500";

// The three runs share one data folder, and the test depends on what each leaves for the next:
// counters too low, then a prompt that is answered and paid, then a rating already stored.
TEST(RaterRoadTest, CountersReachedAcrossRunsAskOnceAndTheServerPaysTheRating) {
    testing_support::TempDir data;
    ProgramRun first = Kordavin(DataOption(data.path()) + kStay);
    SCOPED_TRACE(first.output);
    ASSERT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first,
                    "rater: show_apprater_1 → ConditionsNotSatisfied; apprater_cond_game_counter 0 "
                    "[GEqualThan] 6 = False"));

    // Played between the runs in the same folder. The first run stood at 0 against the 6 required,
    // and the prompt is expected only after these duels.
    PlaySixDuels(data.path());
    // Presses are carried out in command-line order, so the answer has to come before the claim
    // button it leads to.
    ProgramRun second = Kordavin(DataOption(data.path()) +
                                 "--frames 1500 --press RaterScreen/Panel/Question/High "
                                 "--press RaterScreen/Panel/Claim/Claim");
    SCOPED_TRACE(second.output);
    ASSERT_EQ(second.status, 0);
    const auto shown = At(second, "rater: prompt shown");
    const auto high = At(second, "pressed: RaterScreen/Panel/Question/High");
    const auto claimed = At(second, "rater: reward claimed");
    const auto paid = At(second, kRewardLine);
    for (auto at : {shown, high, claimed, paid}) ASSERT_NE(at, std::string::npos);
    EXPECT_LT(shown, high);
    EXPECT_LT(high, claimed) << "the store's review sheet shows and closes, and the claim window opens";
    EXPECT_LT(claimed, paid);
    EXPECT_FALSE(Has(second, "app: paused (store page)")) << "the review sheet appeared: no store page";

    ProgramRun third = Kordavin(DataOption(data.path()) + kStay);
    SCOPED_TRACE(third.output);
    ASSERT_EQ(third.status, 0);
    EXPECT_TRUE(Has(third, "rater: show_apprater_1 → AlreadyRated")) << "the stored profile holds the rating";
    // Still 25 hard, not 30: starting again with a stored rating pays nothing more.
    EXPECT_TRUE(Has(third, "profile: soft 500, hard 25"));
}

// The low answer leads to written feedback instead of the store, yet ends in the same reward line
// as the high one.
TEST(RaterRoadTest, FeedbackByMailSendsTheGameAwayAndTheClaimPaysOnReturn) {
    testing_support::TempDir data;
    // The preparing runs are asserted too, so a start that fails is reported here and not later as
    // a prompt that never came.
    ASSERT_EQ(Kordavin(DataOption(data.path()) + kStay).status, 0);
    ASSERT_EQ(Kordavin(DataOption(data.path()) + kStay).status, 0);
    PlaySixDuels(data.path());
    // The text after the colon is typed into the input field and logged as "set:" where a button
    // logs "pressed:". The single quotes keep the shell from splitting the text at its spaces.
    ProgramRun run =
        Kordavin(DataOption(data.path()) +
                 "--frames 1500 --press RaterScreen/Panel/Question/Low "
                 "--press 'RaterScreen/Panel/Feedback/FeedbackInput:More maps, please' "
                 "--press RaterScreen/Panel/Feedback/Send --press RaterScreen/Panel/Claim/Claim");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    const auto typed = At(run, "set: RaterScreen/Panel/Feedback/FeedbackInput:More maps, please");
    const auto away = At(run, "app: paused (mail)");
    const auto back = At(run, "app: resumed");
    const auto paid = At(run, kRewardLine);
    for (auto at : {typed, away, back, paid}) ASSERT_NE(at, std::string::npos);
    EXPECT_LT(typed, away);
    EXPECT_LT(away, back);
    // The payment must follow the return from the mail app; a reward line printed while the game
    // is still paused fails here.
    EXPECT_LT(back, paid);
    // Pausing and resuming must not bring the prompt up a second time.
    EXPECT_EQ(Count(run, "rater: prompt shown"), 1u);
}

// No press is queued for the prompt, so the duel road has to deal with it itself. Status 0 and the
// return to MainMenu show that the open prompt did not block the run.
TEST(RaterRoadTest, TheDuelRoadClosesAnUnansweredPromptWithTheBackKey) {
    testing_support::TempDir data;
    ASSERT_EQ(Kordavin(DataOption(data.path()) + kStay).status, 0);
    ASSERT_EQ(Kordavin(DataOption(data.path()) + kStay).status, 0);
    PlaySixDuels(data.path());
    ProgramRun run = Kordavin(DataOption(data.path()) + "--duel");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    const auto shown = At(run, "rater: prompt shown");
    const auto closed =
        At(run, "rater: the prompt is left unanswered: the player closes it with the back key");
    const auto back = At(run, "back in MainMenu");
    for (auto at : {shown, closed, back}) ASSERT_NE(at, std::string::npos);
    EXPECT_LT(shown, closed);
    EXPECT_LT(closed, back);
    EXPECT_EQ(Count(run, "rater: prompt shown"), 1u) << "one prompt a run";
}

}  // namespace
