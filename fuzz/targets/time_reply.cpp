// The time service's reply ({"ts": milliseconds since 1970}), which travels unprotected:
// read by the internet time's reply reader, then turned into the device's local time.
#include <cmath>
#include <string>
#include <variant>

#include "fuzz/support/FuzzSupport.h"
#include "game/core/util/InternetTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string body(fuzz_support::Text(data, size));
    const auto reply = InternetTime::ReadReply(body);
    if (const auto* why = std::get_if<std::string>(&reply)) {
        FUZZ_CHECK(why->rfind("Error: ", 0) == 0, "a refusal that is no error text: " + *why);
        return 0;
    }
    const InternetTime::NetTime& net = std::get<InternetTime::NetTime>(reply);
    FUZZ_CHECK(std::isfinite(net.ts) && net.ts >= 0.0, "a time that is no time was taken");
    const engine::DateTime local = net.time();
    const engine::DateTime utc =
        engine::DateTime::FromUnixSeconds(static_cast<std::int64_t>(net.ts / 1000.0));
    FUZZ_CHECK(local.ticks() == utc.ToLocalTime().ticks(), "the local time is not the reply's instant");
    FUZZ_CHECK(local.year() >= 1970 && local.year() <= 9999, "a year outside the service's range");
    (void)local.ToString("o");
    return 0;
}
