#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Routine.h"
#include "engine/format/DateTime.h"
#include "engine/json/JsonFields.h"

// The current time from the game's time service, as local date and time. The service
// answers a plain GET on "/system/time" with {"ts": milliseconds since 1970-01-01 UTC}.
// Its reply travels unprotected, so it is read as untrusted input: only a finite,
// non-negative, in-range number counts as a time.
class InternetTime {
public:
    struct NetTime {
        double ts{};
        // Whole seconds (ts / 1000, truncated) as the device's local time.
        engine::DateTime time() const;
    };

    using OnDateDownloadSuccess = std::function<void(engine::DateTime)>;
    using OnDateDownloadFail = std::function<void(std::string)>;

    // Starts the request on the shared routine host and returns at once. Later, on the
    // main thread, exactly one of the two is called: the local time, or the failure
    // ("Error: " and the transfer's error, "Error: config is empty", "Error: config is
    // invalid", or "Error: Request timeout" once the time-out has passed).
    static void GetTime(OnDateDownloadSuccess onSuccess, OnDateDownloadFail onFail);

    // Where the service is: a setting (the project parameter "internet_time_host" gives
    // the host). Tests point it at a loopback server.
    struct Settings {
        std::string host;
        int port = 3000;
        // Seconds a request may take, on the game's real-time clock (the only time-out).
        double timeoutSeconds = 10.0;
    };
    static void SetSettings(Settings settings);
    static Settings settings();
    static constexpr const char* kHostParameter = "internet_time_host";

    // A reply body read into the record, or the failure text.
    static std::variant<NetTime, std::string> ReadReply(const std::string& body);

private:
    static engine::Routine Request(OnDateDownloadSuccess onSuccess, OnDateDownloadFail onFail);
};

ENGINE_JSON_FIELDS(InternetTime::NetTime, ts)
