// Date texts from outside (the jump event's start date, reset dates the backend sends):
// the lenient parse of every usual shape, and the parse of exactly one format. An input
// "FORMAT\nTEXT" is parsed in that format; any input is also parsed as a whole.
#include <string>

#include "engine/format/DateTime.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Within a day of either end of the calendar a zone shift clamps, and nothing comes back.
bool NearAnEnd(const engine::DateTime& date) {
    constexpr std::int64_t kDay = engine::TimeSpan::TicksPerDay;
    return date.ticks() < kDay || date.ticks() > engine::DateTime::MaxTicks - kDay;
}

// What a parse read, written as a round-trip text, reads back to the same instant.
void CheckRoundTrip(const engine::DateTime& date, std::string_view from) {
    (void)date.ToString();
    (void)date.dayOfWeek();
    (void)date.dayOfYear();
    if (NearAnEnd(date)) return;
    const std::string written = date.ToString("o");
    const auto back = engine::DateTime::ParseExact(written, "o");
    FUZZ_CHECK(back.has_value(), "a round-trip text does not parse: " + written);
    FUZZ_CHECK(back->ticks() == date.ticks(),
               "a round-trip text reads another instant: " + std::string(from) + " -> " + written);
    FUZZ_CHECK(date.ToUniversalTime().ToLocalTime().ticks() == date.ticks(),
               "local and universal time do not convert back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string_view input = fuzz_support::Text(data, size);

    if (auto date = engine::DateTime::Parse(input)) CheckRoundTrip(*date, input);

    const auto newline = input.find('\n');
    if (newline != std::string_view::npos) {
        const std::string_view format = input.substr(0, newline);
        const std::string_view text = input.substr(newline + 1);
        if (auto date = engine::DateTime::ParseExact(text, format)) CheckRoundTrip(*date, input);
    }
    return 0;
}
