#pragma once

#include <array>
#include <string>

#include "engine/format/DateTime.h"

// Counts the calendar days since the player's first report and sends the retention events
// "D" + day + "_retention" on the listed days, with the common player parameters.
//
// Once per start, the internet time is fetched; its calendar date in the device's local time
// zone is compared with the date of the last report. A new day moves the retention day on
// by the days between, adds those days to "player_realtime" and one to "player_lifetime",
// and starts the event on the shared routine host, which waits for the player profile. A
// time that does not arrive counts nothing (a later start counts the days missed); a time
// on or before the day already reported counts nothing either, so the day never runs
// backwards. The state lives in the device preferences. Main thread.
class RetentionManager {
public:
    RetentionManager() = delete;

    // The days that send an event.
    static constexpr std::array<int, 9> customEventDays{1, 2, 3, 4, 5, 6, 7, 14, 28};

    // Fetches the internet time and, when it arrives, runs the daily step; returns at once.
    static void ReportRetentionEvent();
    // The daily step for the internet time `t` (a device-local date and time).
    static void OnDateDownloadSuccess(engine::DateTime t);

    // The debug panel's day: the retention day plus the debug days, which stay 0.
    static int GetDebugDays();
    // Left without effect: the panel cannot move the retention day.
    static void DebugAddDay();

    // The stored state, under "retentionDaysCount", "currentRetentionDay",
    // "retentionLastReportDate" (local ticks in decimal; the current local time when absent
    // or unreadable) and "retentionStartedReporting".
    static int retentionDaysCount();
    static void set_retentionDaysCount(int value);
    static int currentRetentionDay();
    static void set_currentRetentionDay(int value);
    static engine::DateTime lastReportDate();
    static void set_lastReportDate(engine::DateTime value);
    static bool startedReporting();
    static void set_startedReporting(bool value);

    // What this run's report did, for the runner and the tests.
    struct Step {
        enum class Outcome {
            NotAsked,           // no report was asked for in this run
            FetchingTime,       // waiting for the internet time
            TimeFailed,         // the internet time did not arrive: nothing counted
            AlreadyReported,    // the day (or a later one) was reported already
            WaitingForProfile,  // the day is counted; the event waits for the player profile
            Reported,           // the event routine has run
        };
        Outcome outcome = Outcome::NotAsked;
        // The retention day counted (AlreadyReported: the day stored).
        int day = 0;
        // The event sent, or empty when the day has none.
        std::string eventName;
        // Why the internet time did not arrive.
        std::string failure;
    };
    static const Step& lastStep();
    // How many reports were asked for in this run.
    static int reportsRequested();
};
