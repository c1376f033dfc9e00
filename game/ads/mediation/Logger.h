#pragma once

#include <string_view>

namespace QEL::Ads::Internal {

// The ad library's log. Each class hands its messages with its own prefix
// ("[AgeTagManager] "); they go to the engine's per-class log under the class's name,
// which prints nothing unless that class is switched on (tests capture them).
class Logger {
public:
    Logger() = delete;
    static void Log(std::string_view logTag, std::string_view message);
    static void LogWarning(std::string_view logTag, std::string_view message);
    static void LogError(std::string_view logTag, std::string_view message);

    // The class name inside a prefix: "[AgeTagManager] " gives "AgeTagManager".
    static std::string_view ClassName(std::string_view logTag);
};

}  // namespace QEL::Ads::Internal
