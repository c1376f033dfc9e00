/*
 * Holds one process-wide set of switched-on class names and a pointer to the current capture, both
 * guarded by one mutex. Write copies each line into the current capture, then prints it only if
 * its class or "*" is in the set. Captures link through previous_, so a nested one takes over the
 * recording and hands it back when it ends.
 */
#include "engine/log/ClassLog.h"

#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {

// Clears first, so an empty list switches everything off. Blank entries are dropped: "FbFunctions,
// ,Content" gives two names.
void Parse(std::string_view list, std::set<std::string, std::less<>>& enabled) {
    enabled.clear();
    while (!list.empty()) {
        auto comma = list.find(',');
        // Without a comma the count is npos, and substr takes the rest of the list.
        auto name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) enabled.emplace(name);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

struct State {
    std::mutex mutex;
    std::set<std::string, std::less<>> enabled;
    ClassLogCapture* capture = nullptr;
};

// Built on first call, so other static initialisers can use it whatever their order.
State& S() {
    static State state;
    return state;
}

// Switches made by one run (or test) do not outlive its engine.
const bool kReset = RegisterStaticReset([] {
    std::lock_guard lock(S().mutex);
    // Leaves the capture pointer alone, since the capture object itself unlinks it.
    S().enabled.clear();
});

// The caller must hold the mutex, which is not recursive; locking again here would deadlock.
bool EnabledLocked(std::string_view className) {
    auto& e = S().enabled;
    return e.count("*") > 0 || e.find(className) != e.end();
}

}  // namespace

void ClassLog::Write(std::string_view className, std::string_view message) {
    bool print;
    {
        // The lock ends with this block, so the engine log is called without it and may itself
        // reach Write.
        std::lock_guard lock(S().mutex);
        if (auto* c = S().capture) c->entries_.push_back({std::string(className), std::string(message)});
        print = EnabledLocked(className);
    }
    if (!print) return;
    std::string line;
    // The 3 covers '[' and "] ".
    line.reserve(className.size() + message.size() + 3);
    line += '[';
    line.append(className);
    line += "] ";
    line.append(message);
    Debug::Log(line);
}

void ClassLog::SetEnabled(std::string_view className, bool enabled) {
    std::lock_guard lock(S().mutex);
    if (enabled)
        S().enabled.emplace(className);
    else if (auto it = S().enabled.find(className); it != S().enabled.end())
        S().enabled.erase(it);
}

void ClassLog::Select(std::string_view classes) {
    std::lock_guard lock(S().mutex);
    Parse(classes, S().enabled);
}

bool ClassLog::IsEnabled(std::string_view className) {
    std::lock_guard lock(S().mutex);
    return EnabledLocked(className);
}

ClassLogCapture::ClassLogCapture() {
    std::lock_guard lock(S().mutex);
    previous_ = S().capture;
    S().capture = this;
}

ClassLogCapture::~ClassLogCapture() {
    std::lock_guard lock(S().mutex);
    if (S().capture == this) S().capture = previous_;
}

// Returns a copy made under the lock, because another thread may append during the read.
std::vector<ClassLogEntry> ClassLogCapture::entries() const {
    std::lock_guard lock(S().mutex);
    return entries_;
}

std::vector<std::string> ClassLogCapture::Messages(std::string_view className) const {
    std::lock_guard lock(S().mutex);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.className == className) out.push_back(e.message);
    return out;
}

bool ClassLogCapture::Contains(std::string_view className, std::string_view fragment) const {
    std::lock_guard lock(S().mutex);
    for (const auto& e : entries_)
        if (e.className == className && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
