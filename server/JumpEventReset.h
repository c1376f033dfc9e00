#pragma once

// When the longest-jump event resets: weekly, on Mondays at 00:00 UTC.

#include <cstdint>
#include <string>

#include "game/core/data/PrefsData.h"

namespace server {

// The first weekly reset strictly after `nowUtcTicks` (100 ns ticks since 0001-01-01 UTC).
std::int64_t NextJumpEventReset(std::int64_t nowUtcTicks);

// That reset as the profile carries it to the event's end timer, which reads a date without
// a zone as the device's local time: the reset's local wall clock in the en-US text
// ("1/4/2027 12:00:00 AM"), so the time left it shows is the time left.
std::string JumpEventResetText(std::int64_t nowUtcTicks);

// Sets the profile's `longestJumpResetDate` to the next reset after the server's now.
void RefreshJumpEventReset(PrefsData& profile);

}  // namespace server
