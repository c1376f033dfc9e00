/*
 * Takes the class name out of a log prefix and passes the message to the per-class log, with the
 * level written as a word in front of the text.
 */
#include "game/ads/mediation/Logger.h"

#include <string>

#include "engine/format/AsciiText.h"
#include "engine/log/ClassLog.h"

namespace QEL::Ads::Internal {

namespace {
void Write(std::string_view logTag, std::string_view level, std::string_view message) {
    engine::ClassLog::Write(Logger::ClassName(logTag), std::string(level) + std::string(message));
}
}  // namespace

std::string_view Logger::ClassName(std::string_view logTag) {
    std::string_view name = engine::ascii::Trim(logTag);
    // The size test must come first, as front() and back() are undefined on an empty view. "[]"
    // gives an empty name; text without both brackets comes back trimmed.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    return name;
}

void Logger::Log(std::string_view logTag, std::string_view message) { Write(logTag, "", message); }
void Logger::LogWarning(std::string_view logTag, std::string_view message) {
    Write(logTag, "warning: ", message);
}
void Logger::LogError(std::string_view logTag, std::string_view message) {
    Write(logTag, "error: ", message);
}

}  // namespace QEL::Ads::Internal
