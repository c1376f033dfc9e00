#include "game/core/util/InternetTime.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/net/WebRequest.h"
#include "game/core/base/ParameterManager.h"
#include "game/core/util/CoroutineManager.h"

namespace {

std::optional<InternetTime::Settings>& SettingsSlot() {
    static std::optional<InternetTime::Settings> settings;
    return settings;
}

const bool kReset = engine::RegisterStaticReset([] { SettingsSlot().reset(); });

// The latest time a DateTime holds, in Unix milliseconds (9999-12-31 23:59:59.999).
constexpr double kMaxUnixMilliseconds = 253402300799999.0;

bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (unsigned char c : host) {
        if (!(std::isalnum(c) || c == '.' || c == '-')) return false;
    }
    return true;
}

}  // namespace

engine::DateTime InternetTime::NetTime::time() const {
    auto seconds = static_cast<std::int64_t>(std::trunc(ts / 1000.0));
    return engine::DateTime::FromUnixSeconds(seconds).ToLocalTime();
}

void InternetTime::SetSettings(Settings settings) { SettingsSlot() = std::move(settings); }

InternetTime::Settings InternetTime::settings() {
    if (SettingsSlot()) return *SettingsSlot();
    Settings fromParameters;
    auto& parameters = QEL::ProjectPluginParameters::ParameterManager::Instance();
    if (parameters.Has(kHostParameter)) fromParameters.host = parameters.Get(kHostParameter);
    return fromParameters;
}

std::variant<InternetTime::NetTime, std::string> InternetTime::ReadReply(const std::string& body) {
    if (body.empty()) return std::string("Error: config is empty");
    // A reply without a numeric "ts" is no time at all, not the start of 1970.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::string("Error: config is invalid");
    auto it = doc.find("ts");
    if (it == doc.end() || !it->is_number()) return std::string("Error: config is invalid");
    auto record = engine::JsonUtility::FromJson<NetTime>(body);
    if (!record) return std::string("Error: config is invalid");
    double ts = record->ts;
    if (!std::isfinite(ts) || ts < 0.0 || ts > kMaxUnixMilliseconds)
        return std::string("Error: config is invalid");
    return record.take();
}

void InternetTime::GetTime(OnDateDownloadSuccess onSuccess, OnDateDownloadFail onFail) {
    CoroutineManager::Instance().StartCoroutine(Request(std::move(onSuccess), std::move(onFail)));
}

engine::Routine InternetTime::Request(OnDateDownloadSuccess onSuccess, OnDateDownloadFail onFail) {
    auto fail = [&onFail](std::string text) {
        if (onFail) onFail(std::move(text));
    };
    const Settings s = settings();
    if (!IsHostName(s.host) || s.port <= 0 || s.port > 65535) {
        // Answer on a later frame, as a request would.
        co_await engine::NextFrame{};
        fail("Error: no time service is configured");
        co_return;
    }
    auto request =
        engine::WebRequest::Get("http://" + s.host + ":" + std::to_string(s.port) + "/system/time");
    request.SetMaxResponseBytes(64 * 1024);
    // The transfer gets no time-out of its own: a second clock would race this one and
    // the failure text would depend on which ran out first.
    request.Send();
    const double started = engine::Time::realtimeSinceStartup();
    while (!request.isDone()) {
        // A server that never answers ends here, on the game's own real-time clock.
        if (engine::Time::realtimeSinceStartup() - started >= s.timeoutSeconds) {
            request.Abort();
            fail("Error: Request timeout");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (!request.error().empty()) {
        fail("Error: " + request.error());
        co_return;
    }
    auto reply = ReadReply(request.text());
    if (auto* text = std::get_if<std::string>(&reply)) {
        fail(*text);
        co_return;
    }
    if (onSuccess) onSuccess(std::get<NetTime>(reply).time());
}
