/*
 * Keeps secrets by key in one JSON object on disk, with no copy held in memory between calls. Get,
 * Set and Erase each start with Load, which checks the folder and the file before reading. Set and
 * Erase then edit the loaded map and pass it whole to Write, so one change must finish before the
 * next begins. Keys and values have to be UTF-8, since the JSON library throws on other bytes when
 * it writes text.
 */
#include "engine/storage/CredentialStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxStoreBytes = 1u << 20;
constexpr const char* kLog = "CredentialStore: ";

using Entries = std::map<std::string, std::string, std::less<>>;

fs::path Folder() { return Application::persistentDataPath() / "credentials"; }

// The folder, made or checked: a real folder (no link) that only its owner can enter.
bool PrepareFolder() {
    const fs::path folder = Folder();
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
    // The last folder is made by mkdir rather than create_directories so that it has mode 0700
    // from the start. EEXIST is no failure here: what already stands there is checked next.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Debug::LogError(std::string(kLog) + "cannot create " + folder.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder fails S_ISDIR.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Debug::LogError(std::string(kLog) + folder.string() + " is not a folder; the store is not used");
        return false;
    }
    // 0077 selects the group and other bits: 0755 leaves 0055 and is tightened, 0700 leaves 0 and
    // is not touched.
    if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        Debug::LogError(std::string(kLog) + "cannot restrict " + folder.string() + ": " +
                        std::strerror(errno));
        return false;
    }
    return true;
}

void SetAside(const fs::path& file) {
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so even a link to nothing counts as a taken name.
        // With ".corrupt-1" present the file becomes ".corrupt-2".
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(file, aside, ec);
        if (!ec)
            Debug::LogWarning(std::string(kLog) + "the store did not read and was set aside as " +
                              aside.string());
        return;
    }
}

// The entries on disk; false when the store cannot be used at all.
bool Load(Entries& entries) {
    entries.clear();
    if (!PrepareFolder()) return false;
    const fs::path file = CredentialStore::filePath();
    struct stat st {};
    // A missing file is an empty store that can be used; another error means the state is unknown,
    // and callers must not write over it.
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT;
    // Checked before the chmod and the read below, which would both follow a link.
    if (S_ISLNK(st.st_mode)) {
        Debug::LogError(std::string(kLog) + file.string() + " is a link; the store is not used");
        return false;
    }
    if ((st.st_mode & 0077) != 0) ::chmod(file.c_str(), 0600);
    std::string error;
    auto text = ReadFileBounded(file, kMaxStoreBytes, &error);
    if (!text) {
        Debug::LogError(std::string(kLog) + error);
        return false;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions off, a failed parse gives a discarded value, which is no object either. Bad
    // JSON and valid JSON of another kind, such as an array, therefore both end here and the store
    // goes on empty.
    if (!json.is_object()) {
        SetAside(file);
        return true;
    }
    for (auto& [key, value] : json.items())
        if (value.is_string()) entries.emplace(key, value.get<std::string>());
    return true;
}

bool Write(const Entries& entries) {
    // Started as an object so that an empty map is written as {} and not null, which Load would
    // set aside.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : entries) json[key] = value;
    std::string text;
    try {
        text = json.dump();
    } catch (const nlohmann::json::exception&) {
        Debug::LogError(std::string(kLog) + "a key or value is not UTF-8 text; nothing written");
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(CredentialStore::filePath(), text, &error, 0600)) {
        Debug::LogError(std::string(kLog) + error);
        return false;
    }
    return true;
}

// Uses the same strict dump as Write, so text accepted here will not make Write throw.
bool IsUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

fs::path CredentialStore::filePath() { return Folder() / "store.json"; }

std::optional<std::string> CredentialStore::Get(std::string_view key) {
    Entries entries;
    if (!Load(entries)) return std::nullopt;
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Set(std::string_view key, std::string_view value) {
    if (!IsUtf8(key) || !IsUtf8(value)) {
        Debug::LogError(std::string(kLog) + "a key or value is not UTF-8 text; nothing written");
        return false;
    }
    Entries entries;
    // Stopping here matters: going on with an empty map would replace the stored entries with this
    // one.
    if (!Load(entries)) return false;
    entries[std::string(key)] = std::string(value);
    return Write(entries);
}

bool CredentialStore::Erase(std::string_view key) {
    Entries entries;
    if (!Load(entries)) return false;
    auto it = entries.find(key);
    // Nothing to remove, so the file is not rewritten.
    if (it == entries.end()) return true;
    entries.erase(it);
    return Write(entries);
}

}  // namespace engine
