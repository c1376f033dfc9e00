/*
 * Sends each line through Write, which holds one mutex while it stores the line in the active
 * capture and prints it to standard error. Captures form a chain: the constructor remembers the
 * capture it displaces and the destructor puts that one back. Nested captures must therefore end
 * in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

LogCapture*& ActiveCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

std::atomic<bool> infoEnabled{false};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::SetInfoEnabled(bool enabled) { infoEnabled.store(enabled, std::memory_order_relaxed); }

void Debug::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    bool print = level != LogLevel::Info || infoEnabled.load(std::memory_order_relaxed);
    if (LogCapture* capture = ActiveCapture()) {
        capture->entries_.push_back({level, std::string(message)});
        // Echo can only hold a line back: an info line stays unprinted while info is off, even
        // with echo on.
        print = print && capture->echo_;
    }
    if (print) {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    previous_ = ActiveCapture();
    ActiveCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    // Only the innermost capture restores its predecessor; any other leaves the active one in
    // place.
    if (ActiveCapture() == this) ActiveCapture() = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
