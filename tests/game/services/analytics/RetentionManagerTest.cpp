// The retention report over several starts of the game sharing one device: each start asks a
// loopback time service for the time and counts the calendar days in the device's zone.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/Clock.h"
#include "engine/format/NumberFormat.h"
#include "engine/storage/Preferences.h"
#include "game/core/data/Prefs.h"
#include "game/core/util/InternetTime.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/analytics/RetentionManager.h"
#include "sdk/backend/Analytics.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeTimeServer.h"

namespace {

using QEL::Firebase::Prefs;
using Outcome = RetentionManager::Step::Outcome;

// One start of the game: the time service's answer, the event it should send (empty: none)
// and how many frames the player profile arrives after the time.
struct Start {
    // "YYYY-MM-DDTHH:MM" in UTC, or null to answer `body` as it is.
    const char* utc = nullptr;
    // Must be set when utc is null, since a string can't be built from a null pointer. An empty
    // text is allowed and stands for an empty answer.
    const char* body = nullptr;
    std::string event;
    // With 0 the profile is there before the report is requested; otherwise the report has to wait
    // for it.
    int profileFrames = 0;
};

// The defaults describe a device that has not reported yet: day 1, nothing counted and no stored
// date.
struct Expected {
    int day = 1;
    int count = 0;
    int lifetime = 0;
    int realtime = 0;
    // The calendar date of the stored report, in local time ("" when none was stored).
    std::string lastReport;
};

struct Case {
    std::string name;
    // The starts run in this order on one device, each continuing from the state that the one
    // before left in the preferences.
    std::vector<Start> starts;
    Expected expected;
    // The device's offset from UTC in minutes.
    int localOffsetMinutes = 0;
    // A state left by an earlier install: started, with a date that does not read, on day 3.
    bool unreadableDate = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The parsed time has no zone of its own, so it is marked as UTC before it is turned into
// milliseconds; read as local time it would shift by the device's offset. A text that does not
// parse fails the test but still yields an answer, so the run can end.
std::string Reply(const Start& start) {
    if (!start.utc) return start.body;
    const auto t = engine::DateTime::ParseExact(start.utc, "yyyy-MM-dd'T'HH:mm");
    EXPECT_TRUE(t) << start.utc;
    const auto utc = t ? t->SpecifyKind(engine::DateTimeKind::Utc) : engine::DateTime();
    return R"({"ts":)" + engine::NumberFormat::ToString(utc.ToUnixMilliseconds()) + "}";
}

class RetentionManagerTest : public testing_support::EngineTest, public testing::WithParamInterface<Case> {
protected:
    // A new start of the game on the same device: a fresh engine on the same data folder.
    void NewStart(int offsetMinutes) {
        Restart();
        // The clock belongs to the new engine, so the offset has to be set again after each
        // restart. The cast to a reference throws if the engine runs on another clock.
        dynamic_cast<engine::TestUtcClock&>(engine().utcClock()).SetLocalOffsetMinutes(offsetMinutes);
        InternetTime::SetSettings({"127.0.0.1", server.port(), 1e9});
        // Drops what the previous start sent, so that Run judges this start alone.
        sent.clear();
        sinks.clear();
        logged = engine::AnalyticsLog::Logged().Subscribe([this](const engine::AnalyticsLog::Line& line) {
            const std::string name(line.name);
            // Other analytics events may be logged as well; those that don't end this way are
            // ignored.
            if (name.ends_with("_retention")) {
                sent.push_back(name);
                sinks.insert(std::string(line.sink));
                parameterCount = line.parameterCount;
            }
        });
    }

    // Runs one start to its end: the time, then (maybe later) the profile and the event.
    void Run(const Start& start) {
        server.Answer(Reply(start));
        // An on-time profile has to be set before the report is requested, otherwise the report
        // would find none and wait.
        if (start.profileFrames == 0) Prefs::Init(std::make_shared<PrefsData>());
        RetentionManager::ReportRetentionEvent();
        // The answer arrives over a real loopback connection, so the engine runs until the fetch
        // has ended, whether with a time or with a failure.
        engine().RunUntil([] { return RetentionManager::lastStep().outcome != Outcome::FetchingTime; },
                          20'000'000);
        // A start whose time fetch failed does not wait for a profile, so this part is left out
        // for it.
        if (start.profileFrames > 0 && RetentionManager::lastStep().outcome == Outcome::WaitingForProfile) {
            // The count may already be above 0 from earlier starts, so the check is that it stands
            // still, not that it is 0.
            const int countBefore = RetentionManager::retentionDaysCount();
            Step(start.profileFrames);
            EXPECT_TRUE(sent.empty()) << "no event before the profile";
            EXPECT_EQ(RetentionManager::retentionDaysCount(), countBefore)
                << "not counted before the profile";
            EXPECT_EQ(RetentionManager::lastStep().outcome, Outcome::WaitingForProfile);
            Prefs::Init(std::make_shared<PrefsData>());
        }
        // Gives the report frames to notice the profile and send its event before the outcome is
        // read.
        Step(2);
        const auto outcome = RetentionManager::lastStep().outcome;
        EXPECT_NE(outcome, Outcome::WaitingForProfile) << "the event waits for the profile only";
        if (start.event.empty()) {
            // The message is evaluated only when the check fails, and then the list has a first
            // entry to show.
            EXPECT_TRUE(sent.empty()) << sent.front();
        } else {
            // One event appears in the log once per sink, so three equal names mean a single
            // event. The set of sinks rules out one sink having logged it three times.
            EXPECT_EQ(sent, std::vector<std::string>(3, start.event)) << "one event to each sink";
            EXPECT_EQ(sinks, (std::set<std::string>{"backend", "engine", "social"}));
            EXPECT_EQ(parameterCount, AnalyticsManager::GetEventParameters().size())
                << "the common parameters";
        }
    }

    testing_support::FakeTimeServer server;
    engine::Subscription logged;
    std::vector<std::string> sent;
    std::set<std::string> sinks;
    std::size_t parameterCount = 0;
};

TEST_P(RetentionManagerTest, CountsCalendarDaysAcrossStarts) {
    const Case& c = GetParam();
    if (c.unreadableDate) {
        // A start is needed first so that there is an engine whose preferences can be written. The
        // loop below then restarts it, and the prepared values are read back from the device.
        NewStart(c.localOffsetMinutes);
        Prefs::Set(PrefKeys::RetentionStartedReporting.name, true);
        Prefs::Set(PrefKeys::RetentionLastReportDate, std::string("last tuesday"));
        Prefs::Set(PrefKeys::CurrentRetentionDay.name, 3);
        Prefs::Set(PrefKeys::RetentionDaysCount.name, 2);
    }
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        NewStart(c.localOffsetMinutes);
        Run(c.starts[i]);
    }
    EXPECT_EQ(RetentionManager::currentRetentionDay(), c.expected.day);
    // GetDebugDays gives the current day with the debug days added, so being equal to the day
    // means that none were added.
    EXPECT_EQ(RetentionManager::GetDebugDays(), c.expected.day) << "the debug days stay 0";
    EXPECT_EQ(RetentionManager::retentionDaysCount(), c.expected.count);
    EXPECT_EQ(AnalyticsManager::player_lifetime(), c.expected.lifetime);
    EXPECT_EQ(AnalyticsManager::player_realtime(), c.expected.realtime);
    // No expected date means that no start got as far as a report, so the key itself must be
    // missing, not merely empty.
    if (c.expected.lastReport.empty()) {
        EXPECT_FALSE(engine::Preferences::HasKey(PrefKeys::RetentionLastReportDate));
        EXPECT_FALSE(RetentionManager::startedReporting());
    } else {
        EXPECT_TRUE(RetentionManager::startedReporting());
        EXPECT_EQ(RetentionManager::lastReportDate().ToString("yyyy-MM-dd HH:mm"), c.expected.lastReport);
    }
}

// An answer that arrives but holds no time, as opposed to a service that can't be reached.
const char* const kNoTime = "the time is now";

// The day grows by the calendar days since the last report, and realtime by the same number, while
// count and lifetime grow by one per counted day. From 1 to 2 to 5 March that gives day 1, 2, 5,
// count 3 and realtime 1 + 3 = 4. Days 8 and 13 send nothing but are still counted. A date equal
// to or before the last report changes nothing. At UTC+2, 21:30 and 22:30 are 23:30 and 00:30
// local time, so one hour apart makes two days, while 23 hours within one local date make one.
INSTANTIATE_TEST_SUITE_P(
    Days, RetentionManagerTest,
    testing::Values(
        Case{"first ever", {{"2026-03-01T10:00", nullptr, "D1_retention"}}, {1, 1, 1, 0, "2026-03-01 10:00"}},
        Case{"the next day",
             {{"2026-03-01T10:00", nullptr, "D1_retention"}, {"2026-03-02T08:00", nullptr, "D2_retention"}},
             {2, 2, 2, 1, "2026-03-02 08:00"}},
        Case{"three days later",
             {{"2026-03-01T10:00", nullptr, "D1_retention"},
              {"2026-03-02T08:00", nullptr, "D2_retention"},
              {"2026-03-05T20:00", nullptr, "D5_retention"}},
             {5, 3, 3, 4, "2026-03-05 20:00"}},
        Case{"day 8 sends nothing until 14",
             {{"2026-03-01T10:00", nullptr, "D1_retention"},
              {"2026-03-08T10:00", nullptr, ""},
              {"2026-03-13T10:00", nullptr, ""},
              {"2026-03-14T10:00", nullptr, "D14_retention"}},
             {14, 4, 4, 13, "2026-03-14 10:00"}},
        Case{"the same day twice",
             {{"2026-03-01T00:05", nullptr, "D1_retention"}, {"2026-03-01T23:55", nullptr, ""}},
             {1, 1, 1, 0, "2026-03-01 00:05"}},
        Case{"a clock put back",
             {{"2026-03-01T10:00", nullptr, "D1_retention"},
              {"2026-03-03T10:00", nullptr, "D3_retention"},
              {"2026-03-02T10:00", nullptr, ""},
              {"2026-03-03T18:00", nullptr, ""}},
             {3, 2, 2, 2, "2026-03-03 10:00"}},
        Case{
            "no time before the first report", {{nullptr, kNoTime, ""}, {nullptr, "", ""}}, {1, 0, 0, 0, ""}},
        Case{"a failure counts the days missed later",
             {{"2026-03-01T10:00", nullptr, "D1_retention"},
              {nullptr, kNoTime, ""},
              {"2026-03-04T10:00", nullptr, "D4_retention"}},
             {4, 2, 2, 3, "2026-03-04 10:00"}},
        Case{"a profile 100 frames late",
             {{"2026-03-01T10:00", nullptr, "D1_retention", 100},
              {"2026-03-02T10:00", nullptr, "D2_retention", 100}},
             {2, 2, 2, 1, "2026-03-02 10:00"}},
        Case{"at UTC+2 the local day decides",
             {{"2026-03-01T21:30", nullptr, "D1_retention"}, {"2026-03-01T22:30", nullptr, "D2_retention"}},
             {2, 2, 2, 1, "2026-03-02 00:30"},
             120},
        Case{"at UTC+2 one local day is one day",
             {{"2026-03-01T22:30", nullptr, "D1_retention"}, {"2026-03-02T21:30", nullptr, ""}},
             {1, 1, 1, 0, "2026-03-02 00:30"},
             120},
        Case{"a stored date that does not read starts afresh",
             {{"2026-03-05T10:00", nullptr, "D3_retention"}, {"2026-03-06T10:00", nullptr, "D4_retention"}},
             {4, 4, 2, 1, "2026-03-06 10:00"},
             0,
             true}),
    testing_support::CaseName{});

// Reuses NewStart and Run for a test without parameters; GetParam must not be called here, as no
// parameter is set.
class RetentionManagerRunTest : public RetentionManagerTest {};

TEST_F(RetentionManagerRunTest, ASecondReportInOneRunCountsNothingAndTheDebugDayDoesNothing) {
    NewStart(0);
    Run({"2026-03-01T10:00", nullptr, "D1_retention"});
    RetentionManager::DebugAddDay();
    EXPECT_EQ(RetentionManager::GetDebugDays(), 1);
    // A second report in the same run, as a retried load would ask: the day is reported.
    sent.clear();
    Run({"2026-03-01T11:00", nullptr, ""});
    // The refusal comes from the day already being reported, not from a failed fetch. The request
    // is still counted, giving 2 requests for 1 counted day.
    EXPECT_EQ(RetentionManager::lastStep().outcome, Outcome::AlreadyReported);
    EXPECT_EQ(RetentionManager::retentionDaysCount(), 1);
    EXPECT_EQ(RetentionManager::reportsRequested(), 2);
}

}  // namespace
