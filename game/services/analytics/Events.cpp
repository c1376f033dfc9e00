/*
 * Sends a named event to the backend, the engine's analytics and the social SDK, as LogTo picks
 * them. The overloads with one value all pass through LogOneParameter, and the span overload at
 * the end of each path does the sending. One-time events leave a flag in the preferences: CanLog
 * looks for it before sending and SetEventFired writes it afterwards, so the flag outlasts the
 * run.
 */
#include "game/services/analytics/Events.h"

#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/storage/Preferences.h"
#include "game/core/data/Prefs.h"
#include "sdk/social/Social.h"

using QEL::Firebase::Prefs;

EventParameter::EventParameter(std::string name_, std::string value_)
    : name(std::move(name_)), value(std::move(value_)) {}
EventParameter::EventParameter(std::string name_, double value_) : name(std::move(name_)), value(value_) {}
EventParameter::EventParameter(std::string name_, std::int64_t value_)
    : name(std::move(name_)), value(value_) {}

sdk::backend::Parameter EventParameter::parameter() const {
    sdk::backend::Parameter form;
    form.name = name;
    form.value = value;
    return form;
}

namespace {

// Together these three map a target to its receivers: All reaches the three of them,
// FirebaseAndVelmo the backend and the engine, and Firebase, Velmo and Facebook one each.
bool ToBackend(LogTo to) {
    return to == LogTo::FirebaseAndVelmo || to == LogTo::All || to == LogTo::Firebase;
}
bool ToEngine(LogTo to) { return to == LogTo::FirebaseAndVelmo || to == LogTo::All || to == LogTo::Velmo; }
bool ToSocial(LogTo to) { return to == LogTo::All || to == LogTo::Facebook; }

engine::AnalyticsDictionary Dictionary(std::span<const EventParameter> parameters) {
    engine::AnalyticsDictionary dictionary;
    // A repeated name keeps its last value here, while the backend's list carries both.
    for (const auto& p : parameters) dictionary.insert_or_assign(p.name, p.value);
    return dictionary;
}

}  // namespace

void Events::Log(const std::string& eventName, LogTo logType, std::span<const EventParameter> parameters) {
    if (ToBackend(logType)) {
        std::vector<sdk::backend::Parameter> backend;
        backend.reserve(parameters.size());
        for (const auto& p : parameters) backend.push_back(p.parameter());
        sdk::backend::Analytics::LogEvent(eventName, backend);
    }
    const bool toEngine = ToEngine(logType);
    const bool toSocial = ToSocial(logType);
    // Spares building the dictionary when neither of its two receivers wants the event.
    if (!toEngine && !toSocial) return;
    const engine::AnalyticsDictionary dictionary = Dictionary(parameters);
    if (toEngine) engine::Analytics::CustomEvent(eventName, dictionary);
    if (toSocial) sdk::social::Social::Instance().LogAppEvent(eventName, std::nullopt, dictionary);
}

void Events::Log(const std::string& eventName, LogTo logType, bool isOneTimeEvent) {
    if (!CanLog(eventName, isOneTimeEvent)) return;
    // The explicit empty span selects the sending overload rather than this one.
    Log(eventName, logType, std::span<const EventParameter>());
    if (isOneTimeEvent) SetEventFired(eventName);
}

void Events::LogOneParameter(const std::string& eventName, EventParameter parameter, LogTo logType,
                             bool isOneTimeEvent) {
    // The flag joins event and parameter name but not the value: "level" with "id" gives
    // "levelid", so a one-time event is not sent again for a second value of the same parameter.
    const std::string flag = eventName + parameter.name;
    if (!CanLog(flag, isOneTimeEvent)) return;
    Log(eventName, logType, std::span<const EventParameter>(&parameter, 1));
    if (isOneTimeEvent) SetEventFired(flag);
}

void Events::Log(const std::string& eventName, const std::string& parameterName, double parameterValue,
                 LogTo logType, bool isOneTimeEvent) {
    LogOneParameter(eventName, EventParameter(parameterName, parameterValue), logType, isOneTimeEvent);
}

void Events::Log(const std::string& eventName, const std::string& parameterName, int parameterValue,
                 LogTo logType, bool isOneTimeEvent) {
    LogOneParameter(eventName, EventParameter(parameterName, parameterValue), logType, isOneTimeEvent);
}

void Events::Log(const std::string& eventName, const std::string& parameterName, std::int64_t parameterValue,
                 LogTo logType, bool isOneTimeEvent) {
    LogOneParameter(eventName, EventParameter(parameterName, parameterValue), logType, isOneTimeEvent);
}

void Events::Log(const std::string& eventName, const std::string& parameterName,
                 const std::string& parameterValue, LogTo logType, bool isOneTimeEvent) {
    LogOneParameter(eventName, EventParameter(parameterName, parameterValue), logType, isOneTimeEvent);
}

bool Events::CanLog(const std::string& eventName, bool isOneTimeEvent) {
    return !isOneTimeEvent || !Fired(eventName);
}

void Events::SetEventFired(const std::string& eventName) { Prefs::Set(eventName, eventName); }

bool Events::Fired(const std::string& eventName) {
    // The flag's value is its own name, so a key that holds some other value does not count as
    // fired.
    return engine::Preferences::HasKey(eventName) && Prefs::Get(eventName, std::string()) == eventName;
}

void Events::ResetIsFired(const std::string& eventName) {
    // Only a key that holds a fired flag is deleted; one put to another use stays. For an event
    // sent with a parameter, the name given here must be the joined one.
    if (!Fired(eventName)) return;
    engine::Preferences::DeleteKey(eventName);
    engine::Preferences::Save();
}
