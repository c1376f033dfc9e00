#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/AppendFile.h"

namespace engine {

// A log of one line per event in a folder, kept to a size: when a line would take the
// file past `maxBytes`, the full file becomes `oldFileName` (replacing the one before)
// and a new file starts, so the two files together hold the latest lines. The file is
// opened on the first write and kept open. A folder that cannot be written costs one
// warning for the life of the log; later lines are dropped quietly, and Write says so.
// Safe from any thread.
class EventLog {
public:
    EventLog(std::filesystem::path folder, std::string fileName, std::string oldFileName,
             std::uint64_t maxBytes);

    // Appends `line` and a line break. False when the line could not be written.
    bool Write(std::string_view line);
    std::filesystem::path path() const { return folder_ / fileName_; }
    std::filesystem::path oldPath() const { return folder_ / oldFileName_; }
    std::uint64_t maxBytes() const { return maxBytes_; }
    // Whether the log has given up on its folder.
    bool failed() const;

private:
    bool OpenLocked();
    bool RotateLocked();
    bool FailLocked(const std::string& why);

    std::filesystem::path folder_;
    std::string fileName_;
    std::string oldFileName_;
    std::uint64_t maxBytes_;
    mutable std::mutex mutex_;
    std::optional<AppendFile> file_;
    bool failed_ = false;
    std::string buffer_;
};

}  // namespace engine
