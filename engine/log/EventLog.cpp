/*
 * Appends lines to a file opened on demand and moves it aside when the next line would pass the
 * cap. Write takes the mutex once, and the Locked helpers rely on it being held. Any failure goes
 * through FailLocked, after which OpenLocked refuses every later write.
 */
#include "engine/log/EventLog.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

EventLog::EventLog(std::filesystem::path folder, std::string fileName, std::string oldFileName,
                   std::uint64_t maxBytes)
    : folder_(std::move(folder)),
      fileName_(std::move(fileName)),
      oldFileName_(std::move(oldFileName)),
      maxBytes_(maxBytes) {}

bool EventLog::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

// Always returns false, so callers can fail and return in one statement.
bool EventLog::FailLocked(const std::string& why) {
    if (!failed_) Debug::LogWarning("EventLog: " + why + "; its lines are no longer written");
    failed_ = true;
    file_.reset();
    return false;
}

bool EventLog::OpenLocked() {
    if (file_) return true;
    if (failed_) return false;
    if (folder_.empty()) return FailLocked("no folder for " + fileName_);
    std::string error;
    file_ = AppendFile::Open(path(), &error);
    if (!file_) return FailLocked(error);
    return true;
}

bool EventLog::RotateLocked() {
    // OpenLocked returns early while file_ is set, so it must be emptied for a new file to start.
    file_.reset();
    std::error_code ec;
    // rename replaces the previous old file in one step.
    std::filesystem::rename(path(), oldPath(), ec);
    if (ec) return FailLocked("cannot move " + path().string() + " aside: " + ec.message());
    return OpenLocked();
}

bool EventLog::Write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (!OpenLocked()) return false;
    buffer_.assign(line);
    // The line break counts towards the cap: at 90 bytes of 100, a 10-character line needs 11 and
    // triggers the move.
    buffer_.push_back('\n');
    // A line longer than the cap still goes into a file of its own.
    if (file_->size() > 0 && file_->size() + buffer_.size() > maxBytes_ && !RotateLocked()) return false;
    std::string error;
    if (!file_->Append(buffer_, &error)) return FailLocked(error);
    return true;
}

}  // namespace engine
