/*
 * Reads, writes and lists files by relative path while keeping each access below one root folder.
 * A path goes through Resolve first, directly or by way of another method, and only the full path
 * it returns reaches the file system. Content then moves through the bounded read and the atomic
 * write, with failures logged under the caller's relative name. The store holds nothing but its
 * root, so each call sees the disk as it is at that moment.
 */
#include "engine/storage/Files.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

void Refuse(std::string_view what, std::string_view relative) {
    Debug::LogError("Files: " + std::string(what) + " refused for \"" + std::string(relative) +
                    "\": the path leaves its folder");
}

// Compares whole path parts, not characters: "/database/x" is not within "/data", although the
// text starts the same way. A folder counts as within itself.
bool Within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// The whole file through the engine's bounded read; failures other than a missing file are
// logged with the name the caller used.
std::optional<std::string> ReadLogged(const fs::path& path, std::string_view relative, std::size_t maxBytes) {
    std::string error;
    auto bytes = ReadFileBounded(path, maxBytes, &error);
    // The read leaves the error empty for a missing file, which is how that case stays out of the
    // log.
    if (!bytes && !error.empty())
        Debug::LogError("Files: read of \"" + std::string(relative) + "\" failed: " + error);
    return bytes;
}

// Compares resolved forms, since the root can be spelled in several ways: "" and "." both resolve
// to it, and may carry a trailing separator.
bool IsRoot(const fs::path& p, const fs::path& root) {
    std::error_code ec;
    return fs::weakly_canonical(p, ec) == fs::weakly_canonical(root, ec);
}

}  // namespace

std::optional<fs::path> FileStore::Resolve(std::string_view relative) const {
    if (root_.empty()) return std::nullopt;
    // System calls end a path at the first NUL, so they would open a shorter name than the one
    // checked here.
    if (relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Refused even where the path would stay inside: "a/../b" gives none.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    fs::path full = (root_ / rel).lexically_normal();
    std::error_code ec;
    // Links inside the folder must not lead out of it.
    fs::path realRoot = fs::weakly_canonical(root_, ec);
    if (ec) return std::nullopt;
    // weakly_canonical resolves links in the part that exists and keeps the rest, so a file yet to
    // be created can be checked too.
    fs::path realFull = fs::weakly_canonical(full, ec);
    if (ec || !Within(realFull, realRoot)) return std::nullopt;
    // The path is returned with its links unresolved; the real one served only for the check.
    return full;
}

bool FileStore::FileExists(std::string_view relative) const {
    auto p = Resolve(relative);
    std::error_code ec;
    // A refused path is simply false here, with no log entry.
    return p && fs::is_regular_file(*p, ec);
}

bool FileStore::DirectoryExists(std::string_view relative) const {
    auto p = Resolve(relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::optional<std::string> FileStore::ReadText(std::string_view relative, std::size_t maxBytes) const {
    auto p = Resolve(relative);
    if (!p) {
        Refuse("read", relative);
        return std::nullopt;
    }
    return ReadLogged(*p, relative, maxBytes);
}

std::optional<std::vector<std::uint8_t>> FileStore::ReadBytes(std::string_view relative, std::size_t maxBytes) const {
    auto p = Resolve(relative);
    if (!p) {
        Refuse("read", relative);
        return std::nullopt;
    }
    auto bytes = ReadLogged(*p, relative, maxBytes);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool FileStore::WriteText(std::string_view relative, std::string_view content) const {
    auto p = Resolve(relative);
    // The root passes Resolve but is a folder, never a file to replace.
    if (!p || IsRoot(*p, root_)) {
        Refuse("write", relative);
        return false;
    }
    std::error_code ec;
    // The result is not looked at: if the folder is still missing, the write below fails and
    // reports it.
    fs::create_directories(p->parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(*p, content, &error)) {
        Debug::LogError("Files: write of \"" + std::string(relative) + "\" failed: " + error);
        return false;
    }
    return true;
}

bool FileStore::WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& content) const {
    return WriteText(relative, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

bool FileStore::Copy(std::string_view fromRelative, std::string_view toRelative) const {
    // Carries bytes unchanged, but under ReadText's default limit of 64 << 20 = 67108864 bytes; a
    // larger source makes the copy fail. Permissions are not carried over.
    auto bytes = ReadText(fromRelative);
    return bytes && WriteText(toRelative, *bytes);
}

bool FileStore::CreateDirectory(std::string_view relative) const {
    auto p = Resolve(relative);
    if (!p) {
        Refuse("create folder", relative);
        return false;
    }
    std::error_code ec;
    fs::create_directories(*p, ec);
    // Asks the disk, because create_directories also returns false when the folder was already
    // there.
    return fs::is_directory(*p, ec);
}

bool FileStore::Delete(std::string_view relative) const {
    auto p = Resolve(relative);
    if (!p) {
        Refuse("delete", relative);
        return false;
    }
    std::error_code ec;
    // fs::remove would take an empty folder as well, so folders are turned away first; this also
    // protects the root.
    if (fs::is_directory(*p, ec)) return false;
    fs::remove(*p, ec);
    // Judged by absence, since remove returns false for a file that never existed.
    return !fs::exists(*p, ec);
}

bool FileStore::DeleteDirectory(std::string_view relative) const {
    auto p = Resolve(relative);
    if (!p || IsRoot(*p, root_)) {
        Refuse("delete folder", relative);
        return false;
    }
    std::error_code ec;
    fs::remove_all(*p, ec);
    return !fs::exists(*p, ec);
}

std::vector<std::string> FileStore::List(std::string_view relative) const {
    std::vector<std::string> names;
    auto p = Resolve(relative);
    // A refused path and a folder that cannot be opened both give an empty list, without a log
    // entry.
    if (!p) return names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*p, ec)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Built anew on each call, so it uses the data path in force at that time.
FileStore Files::Persistent() { return FileStore(Application::persistentDataPath()); }

}  // namespace engine
