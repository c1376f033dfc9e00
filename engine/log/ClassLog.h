#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The per-class debug log: each class that keeps one calls ClassLog::Write with its own
// name. It prints nothing unless that class (or every class, "*") has been switched on,
// with SetEnabled or by the engine's configuration (EngineConfig::classLog); an enabled
// line goes to the engine log as info ("[FbFunctions] message"). Safe from any thread.
// Switches last until the engine stops.
//
//     static void Log(const std::string& message) { engine::ClassLog::Write("FbFunctions", message); }
//
// A ClassLogCapture records every line, enabled or not, so tests can assert them.
class ClassLog {
public:
    static void Write(std::string_view className, std::string_view message);
    static void SetEnabled(std::string_view className, bool enabled);
    // Switches on exactly the classes listed, comma-separated ("FbFunctions, Content" or "*").
    static void Select(std::string_view classes);
    static bool IsEnabled(std::string_view className);
};

struct ClassLogEntry {
    std::string className;
    std::string message;
};

// Records class-log lines while it lives (the innermost capture wins).
class ClassLogCapture {
public:
    ClassLogCapture();
    ~ClassLogCapture();
    ClassLogCapture(const ClassLogCapture&) = delete;
    ClassLogCapture& operator=(const ClassLogCapture&) = delete;

    std::vector<ClassLogEntry> entries() const;
    // The messages of one class, in order.
    std::vector<std::string> Messages(std::string_view className) const;
    bool Contains(std::string_view className, std::string_view fragment) const;

private:
    friend class ClassLog;
    std::vector<ClassLogEntry> entries_;
    ClassLogCapture* previous_ = nullptr;
};

}  // namespace engine
