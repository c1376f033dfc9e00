/*
 * Checks which weekly jump event reset the server writes into a profile, and when that date moves
 * on. The table cases set a UTC time and a device offset, sign in, and compare the answered text,
 * the stored text and the time left that a device would work out from it. A second test keeps one
 * profile across a week and shows that an accepted call moves the date while a refused one leaves
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/format/DateTime.h"
#include "server/JumpEventReset.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using testing_support::GameServerTest;
using testing_support::Outcome;

std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return engine::DateTime::FromParts(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc)
        ->ticks();
}

// Mondays at 00:00 UTC, written as the device's wall clock in en-US. 2026-12-28 is a Monday.
struct ResetCase {
    const char* name;
    std::int64_t now;
    int offsetMinutes;
    std::string resetText;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

// The reset is found in UTC and then shifted to the device's clock: Monday 1/4/2027 at 00:00 less
// 300 minutes reads Sunday 7:00 PM, and plus 90 minutes reads 1:30 AM.
const ResetCase kResets[] = {
    {"the last second of a Sunday", Utc(2026, 12, 27, 23, 59, 59), 0, "12/28/2026 12:00:00 AM"},
    {"Monday at the reset itself waits a week", Utc(2026, 12, 28), 0, "1/4/2027 12:00:00 AM"},
    {"a Monday morning", Utc(2026, 12, 28, 5, 0, 0), 0, "1/4/2027 12:00:00 AM"},
    {"a Wednesday across the new year", Utc(2026, 12, 30, 12, 0, 0), 0, "1/4/2027 12:00:00 AM"},
    {"a Thursday", Utc(2026, 1, 1), 0, "1/5/2026 12:00:00 AM"},
    {"a device east of UTC sees its own clock", Utc(2026, 12, 30, 12, 0, 0), 90, "1/4/2027 1:30:00 AM"},
    {"a device west of UTC sees its own clock", Utc(2026, 12, 30, 12, 0, 0), -300, "1/3/2027 7:00:00 PM"},
};

// The calendar held still over the frames a call takes, so that the times are exact.
class ResetTest : public GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        clock().SetFrameDelta(0.0);
    }
    engine::TestUtcClock& calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }
};

class JumpEventResetTest : public ResetTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(JumpEventResetTest, TheSignInProfileCarriesTheNextWeeklyResetTheEndTimerReads) {
    const ResetCase& c = GetParam();
    calendar().SetUtcNowTicks(c.now);
    calendar().SetLocalOffsetMinutes(c.offsetMinutes);

    const Outcome login = Call("OnPlayerLoginV3", std::nullopt);
    ASSERT_FALSE(login.faulted) << login.text;
    EXPECT_EQ(Json(login)["longestJumpResetDate"], c.resetText);
    EXPECT_EQ(gameServer->Profile()->longestJumpResetDate, c.resetText) << "stored as answered";

    // The end timer's reading: the text as a local date, less the device's local now.
    const auto reset = engine::DateTime::Parse(c.resetText);
    ASSERT_TRUE(reset);
    const std::int64_t left = server::NextJumpEventReset(c.now) - c.now;
    // Both times on the left carry the device offset, so it cancels: at -300 minutes, 1/3 7:00 PM
    // less 12/30 7:00 AM is four and a half days, the same as in UTC.
    EXPECT_EQ((*reset - engine::DateTime::Now()).ticks(), left) << "the time left is the time to the reset";
    // A now exactly on the reset must give the full seven days and not zero, so the upper bound is
    // inclusive and the lower one is not.
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 7LL * 86'400 * engine::UtcClock::kTicksPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Table, JumpEventResetTest, ::testing::ValuesIn(kResets),
                         testing_support::CaseName{});

class JumpEventResetRulesTest : public ResetTest {};

TEST_F(JumpEventResetRulesTest, AProfileSavedAfterTheResetCarriesTheNextOne) {
    calendar().SetUtcNowTicks(Utc(2026, 12, 30, 12, 0, 0));
    ASSERT_FALSE(Call("OnPlayerLoginV3", std::nullopt).faulted);
    ASSERT_EQ(gameServer->Profile()->longestJumpResetDate, "1/4/2027 12:00:00 AM");

    // A week later the next rule that saves the profile moves the date on; a refused one
    // changes nothing.
    calendar().SetUtcNowTicks(Utc(2027, 1, 6, 12, 0, 0));
    // The copy still holds 1/4/2027, so neither PutProfile below brings in the new date; it has to
    // come from the accepted call.
    PrefsData none = *gameServer->Profile();
    none.jumpEventFreeAttempts = 0;
    none.jumpEventBoughtAttempts = 0;
    std::string error;
    ASSERT_TRUE(gameServer->PutProfile(none, error)) << error;
    EXPECT_TRUE(Call("OnEnterJumpEvent", std::nullopt).faulted);
    EXPECT_EQ(gameServer->Profile()->longestJumpResetDate, "1/4/2027 12:00:00 AM");

    none.jumpEventFreeAttempts = 1;
    ASSERT_TRUE(gameServer->PutProfile(none, error)) << error;
    EXPECT_FALSE(Call("OnEnterJumpEvent", std::nullopt).faulted);
    // January 6 is a Wednesday, so the next Monday is January 11.
    EXPECT_EQ(gameServer->Profile()->longestJumpResetDate, "1/11/2027 12:00:00 AM");
}

}  // namespace
