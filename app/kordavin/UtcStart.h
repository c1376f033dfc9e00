#pragma once

#include <cstdint>
#include <optional>
#include <string>

// `--utc YYYY-MM-DDTHH:MM`: the run's calendar starts at that UTC minute; the game, its time
// service and its local server read that calendar. Without it the calendar starts at the
// test calendar's fixed start.
struct UtcStartOption {
    std::optional<std::int64_t> ticks;
};
// One command-line option if it is this one: 0 when it is not, 1 when taken, -1 with `reason`.
int ParseUtcOption(int argc, char** argv, int& i, UtcStartOption& option, std::string& reason);
const char* UtcUsage();
// The calendar's first instant, in ticks since 0001-01-01 UTC.
std::int64_t UtcStartTicks(const UtcStartOption& option);
