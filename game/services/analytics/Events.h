#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/analytics/AnalyticsLog.h"
#include "sdk/backend/Analytics.h"

// The analytics sinks an event goes to: the backend's analytics ("Firebase"), the engine's
// own analytics service ("Velmo") and the social network's app events ("Facebook").
enum class LogTo { FirebaseAndVelmo = 0, All = 1, Firebase = 2, Velmo = 3, Facebook = 4 };

// One parameter of an analytics event: a name with a text, a double or a 64-bit integer.
struct EventParameter {
    std::string name;
    engine::AnalyticsValue value;

    EventParameter(std::string name, std::string value);
    EventParameter(std::string name, const char* value)
        : EventParameter(std::move(name), std::string(value)) {}
    EventParameter(std::string name, double value);
    EventParameter(std::string name, std::int64_t value);
    // Whole numbers of the game's int type are sent as 64-bit integers.
    EventParameter(std::string name, int value) : EventParameter(std::move(name), std::int64_t{value}) {}

    // The backend analytics' form of the same name and value.
    sdk::backend::Parameter parameter() const;
};

// Sends analytics events to the sinks `LogTo` chooses, and keeps one-time events from being
// sent twice on a device. A one-time event's flag is a preference whose key and value are
// both the flag's name: the event name, or for the one-parameter variants the event name
// followed directly by the parameter name. The sinks' outcomes are not reported. Main thread.
class Events {
public:
    Events() = delete;

    // Backend analytics: the parameters in order. Engine analytics and the social app
    // event: a dictionary from name to value (the social one with no value to sum).
    static void Log(const std::string& eventName, LogTo logType, std::span<const EventParameter> parameters);
    static void Log(const std::string& eventName, LogTo logType, bool isOneTimeEvent = false);
    static void Log(const std::string& eventName, const std::string& parameterName, double parameterValue,
                    LogTo logType, bool isOneTimeEvent = false);
    static void Log(const std::string& eventName, const std::string& parameterName, int parameterValue,
                    LogTo logType, bool isOneTimeEvent = false);
    static void Log(const std::string& eventName, const std::string& parameterName,
                    std::int64_t parameterValue, LogTo logType, bool isOneTimeEvent = false);
    static void Log(const std::string& eventName, const std::string& parameterName,
                    const std::string& parameterValue, LogTo logType, bool isOneTimeEvent = false);
    static void Log(const std::string& eventName, const std::string& parameterName,
                    const char* parameterValue, LogTo logType, bool isOneTimeEvent = false) {
        Log(eventName, parameterName, std::string(parameterValue ? parameterValue : ""), logType,
            isOneTimeEvent);
    }

    // False only for a one-time event whose flag is set.
    static bool CanLog(const std::string& eventName, bool isOneTimeEvent);
    static void SetEventFired(const std::string& eventName);
    static bool Fired(const std::string& eventName);
    static void ResetIsFired(const std::string& eventName);

private:
    static void LogOneParameter(const std::string& eventName, EventParameter parameter, LogTo logType,
                                bool isOneTimeEvent);
};
