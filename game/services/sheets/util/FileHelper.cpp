/*
 * Wraps the engine's file calls for the tool: failures come back as false or an empty optional,
 * and engine read and write errors are logged. A backup is a bounded read followed by an atomic
 * write, so it shares the limits of both.
 */
#include "game/services/sheets/util/FileHelper.h"

#include "engine/core/Log.h"
#include "engine/storage/FileIo.h"

namespace QEL::GoogleDriveAccess {

namespace fs = std::filesystem;

bool FileHelper::WriteAllText(const fs::path& path, std::string_view text) {
    std::error_code ec;
    // The error code is not checked here: if the folder could not be made, the write below fails
    // and reports it.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (!engine::WriteFileAtomically(path, text, &error)) {
        engine::Debug::LogError("FileHelper: " + error);
        return false;
    }
    return true;
}

std::optional<std::string> FileHelper::ReadAllText(const fs::path& path) {
    std::string error;
    auto text = engine::ReadFileBounded(path, MaxReadBytes, &error);
    if (!text && !error.empty()) engine::Debug::LogError("FileHelper: " + error);
    return text;
}

bool FileHelper::DoesFileExist(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileHelper::BackupFile(const fs::path& path) {
    if (!DoesFileExist(path)) return false;
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar_backup.gz".
    fs::path backup = path.parent_path() / (path.stem().string() + "_backup" + path.extension().string());
    auto text = ReadAllText(path);
    return text && WriteAllText(backup, *text);
}

bool FileHelper::ClearDirectory(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a path that is itself a link to a folder is
    // refused.
    if (!fs::is_directory(fs::symlink_status(path, ec))) return false;
    bool ok = true;
    // Paths are collected first, because deleting while a directory_iterator runs leaves it
    // unspecified which entries it still visits.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(path, ec)) entries.push_back(entry.path());
    if (ec) return false;
    for (const auto& entry : entries) {
        // remove_all removes a link itself and never descends through one.
        fs::remove_all(entry, ec);
        // One failed entry does not stop the rest; it only turns the result false.
        if (ec) {
            engine::Debug::LogError("FileHelper: cannot delete " + entry.string() + ": " + ec.message());
            ok = false;
        }
    }
    return ok;
}

}  // namespace QEL::GoogleDriveAccess
