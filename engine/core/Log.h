#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine log. Errors and warnings go to standard error; info lines only once switched
// on (EngineConfig::printInfoLog). A LogCapture records everything for tests.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Whether info lines reach standard error; off until switched on.
    static void SetInfoEnabled(bool enabled);
};

// Records every engine log line while it lives (the innermost capture wins).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    // When set, captured lines still reach standard error.
    void SetEcho(bool echo) { echo_ = echo; }
    void Clear() { entries_.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> entries_;
    LogCapture* previous_ = nullptr;
    bool echo_ = false;
};

}  // namespace engine
