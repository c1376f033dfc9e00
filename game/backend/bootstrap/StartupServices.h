#pragma once

// The least of the shared services that start-up uses: the play counters, the
// retention report and the attribution hooks. The services module fills in their
// reports; the calls and their guards stay.

#include <string>

#include "engine/core/Event.h"

// Play counters kept in the device preferences. A write is kept only once a profile is
// installed and its first tutorial is completed; before that it is dropped.
class SessionInfo {
public:
    SessionInfo() = delete;
    static int Session();
    static void SetSession(int value);
    static int GameCounter();
    static void SetGameCounter(int value);
    static int GameBalance();
    static void SetGameBalance(int value);
    static int WonInARow();
    static void SetWonInARow(int value);
    static int WonDuels();
    static void SetWonDuels(int value);
    static int LostDuels();
    static void SetLostDuels(int value);

private:
    static void Write(const char* key, int value);
};

// Reports the retention day events once the current time is known; returns at once.
class RetentionManager {
public:
    RetentionManager() = delete;
    static void ReportRetentionEvent();
    static int reportsRequested();
};

// The attribution hook of purchases: set up once per run.
class SingularManager {
public:
    SingularManager() = delete;
    static void Init();
    static bool initialized();
};

// Ad revenue per impression, reported to attribution.
struct ImpressionData {
    std::string adNetwork;
    double revenue = 0.0;
};

class AdImpressionTrack {
public:
    AdImpressionTrack() = delete;
    // Subscribes the revenue report to the mediation's impression event.
    static void Register();
    static bool registered();
    // The mediation's impression-success event.
    static engine::Event<const ImpressionData&>& OnImpressionSuccess();
};
