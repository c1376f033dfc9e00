#include "game/services/analytics/RetentionManager.h"

#include "engine/core/StaticReset.h"

namespace {
int retentionReports = 0;
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { retentionReports = 0; });
}  // namespace

void RetentionManager::ReportRetentionEvent() {
    // The day events themselves come with the analytics events; for now the request is
    // only counted, and a failure would be ignored.
    ++retentionReports;
}

int RetentionManager::reportsRequested() { return retentionReports; }
