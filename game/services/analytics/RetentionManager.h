#pragma once

// Reports the retention day events once the current time is known; returns at once.
class RetentionManager {
public:
    RetentionManager() = delete;
    static void ReportRetentionEvent();
    static int reportsRequested();
};
