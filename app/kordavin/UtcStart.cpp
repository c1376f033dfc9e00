/*
 * Reads the calendar's start from the command line into an optional tick count, which stays empty
 * until a valid --utc is taken and is replaced by a fixed default when read empty.
 */
#include "app/kordavin/UtcStart.h"

#include <string_view>

#include "engine/core/Clock.h"
#include "engine/format/DateTime.h"

int ParseUtcOption(int argc, char** argv, int& i, UtcStartOption& option, std::string& reason) {
    if (std::string_view(argv[i]) != "--utc") return 0;
    // A missing value becomes an empty text, which fails the length test below and gets the same
    // message as a malformed one.
    const std::string_view value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
    // The internet time travels as milliseconds since 1970, so the calendar starts no earlier.
    const auto t =
        value.size() == 16 ? engine::DateTime::ParseExact(value, "yyyy-MM-dd'T'HH:mm") : std::nullopt;
    if (!t || t->year() < 1970) {
        reason = "--utc needs a UTC minute YYYY-MM-DDTHH:MM from 1970-01-01T00:00 on (2026-03-01T09:30)";
        return -1;
    }
    // The value is checked first, so a second --utc with a bad value gets the format message.
    if (option.ticks) {
        reason = "--utc is given twice";
        return -1;
    }
    option.ticks = t->ticks();
    return 1;
}

const char* UtcUsage() {
    return "  --utc YYYY-MM-DDTHH:MM     the run's calendar starts at that UTC minute (default\n"
           "                             2026-01-01T00:00); the game, its time service and its server\n"
           "                             read it, and runs on one data folder count retention days by it\n";
}

std::int64_t UtcStartTicks(const UtcStartOption& option) {
    return option.ticks.value_or(engine::TestUtcClock::kDefaultStart);
}
