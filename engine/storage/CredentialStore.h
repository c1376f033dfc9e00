#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The program's protected store for secrets (access tokens), kept apart from the
// preferences: one file, "credentials/store.json" in the persistent data folder, readable
// by its owner only. The folder is made with mode 0700 and the file with mode 0600 from its
// first byte (an older, looser mode is tightened); every change replaces the file
// atomically. A link in place of the folder or the file is refused, and a file that does not
// read as the store is set aside as "store.json.corrupt-N". Values are never logged; keys
// may be. Main thread only.
class CredentialStore {
public:
    // None when the key is missing or the store cannot be read.
    static std::optional<std::string> Get(std::string_view key);
    // False (logged) when the store cannot be written or the value is not UTF-8 text.
    static bool Set(std::string_view key, std::string_view value);
    // True when the key is gone afterwards (also when it never was there).
    static bool Erase(std::string_view key);

    // <persistentDataPath>/credentials/store.json
    static std::filesystem::path filePath();
};

}  // namespace engine
