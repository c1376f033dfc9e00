// The real `kordavin` leaving the game for a while: reminders scheduled, shown and cleared.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Count;
using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// Gives the first occurrence, or npos. As npos is the largest value, a missing right-hand line
// would satisfy EXPECT_LT, so presence has to be checked apart from order.
std::size_t At(const ProgramRun& run, const std::string& line) { return run.output.find(line); }

// Follows one absence from start to return by comparing where its log lines stand. The absence
// lasts 25 h, long enough for both the 60 min and the 24 h reminder to fall due.
TEST(NotificationsRoadTest, AwayFor25HoursOnAFreshDeviceShowsTheAbsentAndUnlockRemindersThenClears) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin("--data '" + data.path().string() + "' --frames 1500 --away 25h");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    // At start: the channel, and whatever an earlier run left is cleared.
    const auto channel = At(run, "notification channel: high_importance (Basic notifications, importance 4)");
    // The number in brackets tells the two clear lines apart: 0 at start on a new data folder, 2
    // on return, when both reminders have been shown.
    const auto startClear = At(run, "notifications cleared: all pending and shown (0)");
    const auto menu = At(run, "scene loaded: MainMenu");
    const auto away = At(run, "away for 25h: the game goes to the background");
    // Tutorial done, no crates: the absent reminder in 24 h and the unlock reminder in 60 min.
    const auto absent = At(run, "notification scheduled: 0 at ");
    // The trailing " at " closes the id, so 3 cannot match a longer number that begins with 3.
    const auto unlock = At(run, "notification scheduled: 3 at ");
    const auto shownUnlock = At(run, "notification shown: 3 at ");
    const auto shownAbsent = At(run, "notification shown: 0 at ");
    const auto returnClear = At(run, "notifications cleared: all pending and shown (2)");
    const auto back = At(run, "back after 25h");
    // Stops the test here if a line is absent, since the order checks below mean nothing with npos
    // among the positions.
    for (auto at :
         {channel, startClear, menu, away, absent, unlock, shownUnlock, shownAbsent, returnClear, back})
        ASSERT_NE(at, std::string::npos);
    EXPECT_LT(channel, startClear);
    EXPECT_LT(menu, away);
    EXPECT_LT(away, absent);
    // Scheduling and showing run in opposite orders: id 0 is scheduled before id 3, but 3 is due
    // after 1 h and 0 after 24 h, so 3 is shown first.
    EXPECT_LT(absent, unlock);
    EXPECT_LT(unlock, shownUnlock) << "earliest first";
    EXPECT_LT(shownUnlock, shownAbsent);
    EXPECT_LT(shownAbsent, returnClear);
    EXPECT_LT(returnClear, back);
    EXPECT_TRUE(Has(run, ": Your bike misses you! / Come back and win a duel today."));
    EXPECT_TRUE(Has(run, ": Unlock a crate / None of your crates is unlocking. Start one now!"));
    // The positions above only cover first occurrences; the counts rule out a reminder that is
    // scheduled or shown a second time.
    EXPECT_EQ(Count(run, "notification scheduled: "), 2u);
    EXPECT_EQ(Count(run, "notification shown: "), 2u);
    EXPECT_TRUE(Has(run, "profile: soft "));
}

// The log's own wording stays English whatever the language, so the id lines are matched as before
// and only the reminder text changes. The last check makes sure the English text is not printed as
// well.
TEST(NotificationsRoadTest, TheRemindersAreInThePlayersLanguage) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin("--data '" + data.path().string() + "' --frames 1500 --away 25h --language de");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "notification scheduled: 0 at "));
    EXPECT_TRUE(Has(run, ": Dein Bike vermisst dich! / Komm zurück und gewinne heute ein Duell."));
    EXPECT_TRUE(Has(run, "notification shown: 3 at "));
    EXPECT_FALSE(Has(run, "Your bike misses you!"));
}

// Covers the queue on both sides of the menu. The second run reuses the first run's data folder,
// so it does not start from an empty one.
TEST(NotificationsRoadTest, QueueItemsRunInCommandLineOrderEachAfterTheOneBefore) {
    testing_support::TempDir data;
    // Right after the guest press the player leaves: no profile yet, so nothing is scheduled.
    ProgramRun early = Kordavin("--data '" + data.path().string() +
                                "' --frames 1500 --press LoginPopup/Panel/GuestButton --away 30m --away 90s");
    SCOPED_TRACE(early.output);
    EXPECT_EQ(early.status, 0);
    const auto pressed = At(early, "pressed: LoginPopup/Panel/GuestButton");
    const auto first = At(early, "away for 30m");
    const auto second = At(early, "away for 90s");
    const auto menu = At(early, "scene loaded: MainMenu");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(pressed, first);
    EXPECT_LT(first, second);
    // Both absences are over in the queue before the menu loads, which is what makes the missing
    // schedule lines below the expected result.
    EXPECT_LT(second, menu);
    EXPECT_FALSE(Has(early, "notification scheduled: "));

    // Two absences after the menu: only the long one shows the reminders.
    ProgramRun later = Kordavin("--data '" + data.path().string() + "' --frames 1500 --away 90s --away 25h");
    SCOPED_TRACE(later.output);
    EXPECT_EQ(later.status, 0);
    // Two pauses with two reminders each make 4 scheduled. The 90 s absence ends before the 60 min
    // reminder is due, so the 2 shown belong to the 25 h one; the order check below confirms that
    // none came earlier.
    EXPECT_EQ(Count(later, "notification scheduled: "), 4u) << "each pause schedules afresh";
    EXPECT_EQ(Count(later, "notification shown: "), 2u);
    EXPECT_LT(At(later, "away for 25h"), At(later, "notification shown: "));
}

// With 60 frames the run ends before the absence can begin. Status 3 reports the item left in the
// queue, as opposed to status 2 for a value that is refused.
TEST(NotificationsRoadTest, AnAwayThatNeverGetsItsTurnEndsTheRunWithStatus3) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin("--data '" + data.path().string() + "' --frames 60 --away 25h");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_FALSE(Has(run, "away for 25h"));
}

// Accepted values are a whole number followed by a known unit. The list covers an empty value, a
// missing unit, an unknown unit, a missing number, a sign, an exponent, a fraction, a number too
// large and a hexadecimal one.
TEST(NotificationsRoadTest, BadTimesAwayAreRefused) {
    for (const char* value : {"", "25", "25d", "h", "-5h", "1e3h", "2.5h", "99999999h", "0x10s"}) {
        // The command goes through a shell, where an empty string would vanish and leave --away
        // with no value at all. The quoted '' passes a real empty argument.
        ProgramRun run = Kordavin(std::string("--away ") + (*value ? value : "''"));
        EXPECT_EQ(run.status, 2) << value << "\n" << run.output;
        EXPECT_TRUE(Has(run, "--away needs a time away such as 90s, 30m or 25h")) << value << "\n"
                                                                                  << run.output;
    }
    ProgramRun help = Kordavin("--help");
    EXPECT_TRUE(Has(help, "--away FOR"));
    EXPECT_TRUE(Has(help, "--press PATH"));
}

}  // namespace
