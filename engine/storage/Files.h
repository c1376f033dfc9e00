#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/FileIo.h"

namespace engine {

// Files below one root folder, named by relative paths ("content/data.json"). A path that
// is absolute, climbs out with "..", or leads out through a link is refused: the call
// fails (logged) and touches nothing. Writes are atomic: a temporary file in the same
// folder, flushed to disk, then renamed over the target, so a reader or a crash sees the
// old or the new content, never part of it. Only regular files are read: a named pipe,
// device, socket or folder in a file's place is refused (logged) without waiting on it.
class FileStore {
public:
    explicit FileStore(std::filesystem::path root) : root_(std::move(root)) {}

    // The full path for `relative`, or none when it would leave the root.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

    bool FileExists(std::string_view relative) const;
    bool DirectoryExists(std::string_view relative) const;
    // None when missing, unreadable, refused, not a regular file or larger than `maxBytes`
    // (all but a missing file logged).
    std::optional<std::string> ReadText(std::string_view relative, std::size_t maxBytes = 64u << 20) const;
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relative,
                                                       std::size_t maxBytes = 64u << 20) const;
    // Creates missing parent folders.
    bool WriteText(std::string_view relative, std::string_view content) const;
    bool WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& content) const;
    bool Copy(std::string_view fromRelative, std::string_view toRelative) const;
    bool CreateDirectory(std::string_view relative) const;
    // A file; true when it is gone afterwards (also when it never existed).
    bool Delete(std::string_view relative) const;
    // A folder with everything in it; the root itself cannot be removed.
    bool DeleteDirectory(std::string_view relative) const;
    // Names (not paths) of the entries of a folder, sorted.
    std::vector<std::string> List(std::string_view relative) const;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The same, rooted at the running engine's persistent data folder.
class Files {
public:
    static FileStore Persistent();
    static bool FileExists(std::string_view relative) { return Persistent().FileExists(relative); }
    static bool DirectoryExists(std::string_view relative) { return Persistent().DirectoryExists(relative); }
    static std::optional<std::string> ReadText(std::string_view relative) { return Persistent().ReadText(relative); }
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relative) {
        return Persistent().ReadBytes(relative);
    }
    static bool WriteText(std::string_view relative, std::string_view content) {
        return Persistent().WriteText(relative, content);
    }
    static bool WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& content) {
        return Persistent().WriteBytes(relative, content);
    }
    static bool CreateDirectory(std::string_view relative) { return Persistent().CreateDirectory(relative); }
    static bool Delete(std::string_view relative) { return Persistent().Delete(relative); }
    static bool DeleteDirectory(std::string_view relative) { return Persistent().DeleteDirectory(relative); }
};

}  // namespace engine
