#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Files.h"

namespace engine {

// A file that only grows at its end, kept open between writes: logs that take one line
// at a time. Each Append hands its whole text to the system in one write in append mode,
// so lines from one writer never interleave and a crash loses at most the line being
// written. Not atomic like the other file writes (a reader may see a line being added).
// One owner at a time; not safe to share between threads without a lock.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    // Opens `path` for appending, creating it and its missing parent folders. None (with
    // the reason in `error`) when that is not possible.
    static std::optional<AppendFile> Open(const std::filesystem::path& path, std::string* error = nullptr);

    bool Append(std::string_view text, std::string* error = nullptr);
    // Bytes in the file: what it held when opened plus what was appended since.
    std::uint64_t size() const { return size_; }
    bool isOpen() const { return fd_ >= 0; }
    void Close();
    const std::filesystem::path& path() const { return path_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::filesystem::path path_;
};

// Appends `text` to a file below the store's root (refused like the store's other
// writes when the path would leave it), opening and closing it for this one write.
bool AppendText(const FileStore& store, std::string_view relative, std::string_view text);

}  // namespace engine
