#pragma once

// What every fuzz target shares: the input as text, a check that turns a broken promise
// into a crash libFuzzer keeps, and the one engine that readers needing engine services
// (the persistent data folder, resources, the log, the calendar clock) run under.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace fuzz_support {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// An input that says what it is for: "name\nbody". A first line that names nothing still
// picks an entry (by its bytes), so every input reaches one of the readers.
struct Selected {
    std::size_t index;
    std::string_view body;
};
Selected Select(std::string_view input, std::span<const std::string_view> names);

// Prints what broke and aborts, so libFuzzer saves the input as a crash.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

// A reader's promise that the input broke: `detail` says how.
#define FUZZ_CHECK(condition, detail)                                 \
    do {                                                              \
        if (!(condition)) ::fuzz_support::Fail(#condition, (detail)); \
    } while (false)

// Local time in the fuzz engine is UTC plus this, so zone conversions do something.
inline constexpr std::int32_t kLocalOffsetMinutes = 90;

// Starts the engine on first call (a test clock, a fixed calendar clock, a persistent data
// folder of its own that is removed at exit) and clears the log captured since the last
// call, so engine log lines neither reach the terminal nor pile up. Call it at the start
// of every input.
void BeginInput();
const std::filesystem::path& PersistentDataPath();
engine::TestUtcClock& UtcClock();

}  // namespace fuzz_support
