#pragma once

// The reader of recorded rides that come from outside: another player's upload handed out
// by the backend, or a file. A recording either comes back whole, with every input and
// pose already read (a race parses no text), or it is refused with a short reason and
// counts as no recording at all. The reason never carries the recording's text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/data/RideRecords.h"

namespace RecordingReader {

// Limits on what a downloaded recording may hold. A 10-minute ride holds about 30,000
// input changes and 15,000 poses in about 3 MB.
inline constexpr std::size_t kMaxTextBytes = 8u * 1024u * 1024u;
inline constexpr std::size_t kMaxEntries = 50'000;
inline constexpr std::size_t kMaxParts = 64;
inline constexpr std::size_t kMaxValueTextLength = 32;
inline constexpr std::size_t kValueTexts = 7;

// The championship and map the recording was asked for.
struct Request {
    std::int32_t championshipId{};
    std::int32_t mapId{};
};

struct Result {
    // None when refused.
    std::optional<BotRecordingData> ride;
    // Why it was refused; empty when read.
    std::string reason;
};

// Reads and checks a recording. With a request, a recording of another championship or
// map is refused. A refusal is logged once, with its reason.
Result Read(std::string_view text, const std::optional<Request>& request = std::nullopt);

// The recorder's side of the same limits: whether a ride still fits what a reader takes.
bool Fits(const BotRecordingData& ride);

}  // namespace RecordingReader
