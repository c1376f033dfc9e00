/*
 * Writes each analytics event as one line of JSON to a log in the engine's data folder, then tells
 * the listeners about it. Both Write overloads go through WriteLine and differ only in how they
 * read an entry's name and value. The log is opened by the first event and dropped at a static
 * reset, so the next engine opens its own. Without an engine no line is written, but listeners
 * still hear of the event, with frame 0.
 */
#include "engine/analytics/AnalyticsLog.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/format/Utf8.h"
#include "engine/log/EventLog.h"

namespace engine {

namespace {

// The mutex guards both the log pointer and the shared line buffer.
struct LogState {
    std::mutex mutex;
    std::unique_ptr<EventLog> log;
    // The line being written, kept to spare an allocation per event.
    std::string line;
};

LogState& State() {
    static LogState state;
    return state;
}

Event<const AnalyticsLog::Line&>& LoggedEvent() {
    static Event<const AnalyticsLog::Line&> event;
    return event;
}

// Each engine writes to its own data folder.
[[maybe_unused]] const bool resetRegistered = RegisterStaticReset([] {
    {
        std::lock_guard lock(State().mutex);
        State().log.reset();
    }
    LoggedEvent().Clear();
});

// Opens the log on first use; null without an engine. The caller must hold the state's mutex,
// since the pointer is tested and set here without locking.
EventLog* Log() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto& state = State();
    if (!state.log) {
        state.log = std::make_unique<EventLog>(
            engine->application().persistentDataPath, std::string(AnalyticsLog::kFileName),
            std::string(AnalyticsLog::kOldFileName), AnalyticsLog::kMaxBytes);
    }
    return state.log.get();
}

// The lines are written by hand: the sinks write one per event, and building a document
// tree for each would cost more than the rest of the event.
void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    // `i` counts bytes and has no step of its own here: a valid multi-byte character moves it by
    // its whole length, anything else by one.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t length = Utf8SequenceLength(text, i); length > 0) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                // Text that is not UTF-8 (a name built from outside data) is written with a
                // replacement character rather than refused.
                out.append("\xEF\xBF\xBD");
                // Skips just the one bad byte, so the text after it is still read: a lone 0xFF
                // followed by "a" gives the replacement character and then "a".
                ++i;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
        ++i;
    }
    out.push_back('"');
}

void AppendValue(std::string& out, const AnalyticsValue& value) {
    // Large enough that the conversions cannot fail, which is why `ec` is not tested: a 64-bit
    // integer takes at most 20 characters and a double in shortest form 24.
    char buffer[40];
    if (const auto* text = std::get_if<std::string>(&value)) {
        AppendString(out, *text);
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *whole);
        out.append(buffer, end);
    } else {
        // Covers whatever is neither text nor integer. If the variant gained another type,
        // std::get would throw here until a branch is added above.
        const double d = std::get<double>(value);
        // JSON has no way to write NaN or infinity, so the value becomes null and the line stays
        // readable.
        if (!std::isfinite(d)) {
            out.append("null");
            return;
        }
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        const std::string_view number(buffer, static_cast<std::size_t>(end - buffer));
        out.append(number);
        // A double stays a double for whoever reads the line: 5 is written 5.0.
        if (number.find_first_of(".e") == std::string_view::npos) out.append(".0");
    }
}

// One event as a line; `entries` yields (name, value) pairs through `name` and `value`.
template <class Entries, class NameOf, class ValueOf>
void WriteLine(std::string_view sink, std::string_view eventName, const Entries& entries, NameOf name,
               ValueOf value) {
    Engine* engine = Engine::TryCurrent();
    const std::int64_t frame = engine ? engine->time().frameCount : 0;
    std::size_t count = 0;
    {
        auto& state = State();
        // Held until the line is written: the buffer is shared, and two threads filling it at once
        // would mix their events.
        std::lock_guard lock(state.mutex);
        if (EventLog* log = Log()) {
            char buffer[24];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, frame);
            std::string& out = state.line;
            out.assign("{\"frame\":");
            out.append(buffer, end);
            out.append(",\"sink\":");
            AppendString(out, sink);
            out.append(",\"name\":");
            AppendString(out, eventName);
            out.append(",\"parameters\":{");
            for (const auto& entry : entries) {
                // `count` also decides the comma: it is 0 for the first entry, which gets none,
                // and after the loop it holds the number of entries, so two parameters give one
                // comma and a count of 2.
                if (count++ > 0) out.push_back(',');
                AppendString(out, name(entry));
                out.push_back(':');
                AppendValue(out, value(entry));
            }
            out.append("}}");
            log->Write(out);
        } else {
            // No line was built, so the entries are counted separately for the listeners.
            count = static_cast<std::size_t>(std::distance(std::begin(entries), std::end(entries)));
        }
    }
    // Raised after the lock is released: a listener that logs an event of its own would otherwise
    // wait for a mutex its own thread holds.
    LoggedEvent().Raise(AnalyticsLog::Line{frame, sink, eventName, count});
}

}  // namespace

// Copies every name and value, so the list does not depend on the dictionary's lifetime. The order
// is that of walking the dictionary.
std::vector<AnalyticsParameter> ToParameters(const AnalyticsDictionary& dictionary) {
    std::vector<AnalyticsParameter> list;
    list.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) {
        AnalyticsParameter p;
        p.name = key;
        p.value = value;
        list.push_back(std::move(p));
    }
    return list;
}

void AnalyticsLog::Write(std::string_view sink, std::string_view name,
                         std::span<const AnalyticsParameter> parameters) {
    WriteLine(
        sink, name, parameters, [](const AnalyticsParameter& p) -> std::string_view { return p.name; },
        [](const AnalyticsParameter& p) -> const AnalyticsValue& { return p.value; });
}

void AnalyticsLog::Write(std::string_view sink, std::string_view name,
                         const AnalyticsDictionary& parameters) {
    // The explicit return types matter: without the reference, each value would be copied just to
    // be written.
    WriteLine(
        sink, name, parameters, [](const auto& entry) -> std::string_view { return entry.first; },
        [](const auto& entry) -> const AnalyticsValue& { return entry.second; });
}

Event<const AnalyticsLog::Line&>& AnalyticsLog::Logged() { return LoggedEvent(); }

std::filesystem::path AnalyticsLog::path() {
    Engine* engine = Engine::TryCurrent();
    // Without an engine there is no data folder, so the path is empty.
    if (!engine) return {};
    return engine->application().persistentDataPath / std::string(kFileName);
}

}  // namespace engine
