#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The device's key-value preferences: typed int / float / string entries, one entry per
// key (a Set of another type replaces it). Reads come from memory; Save() writes what
// changed to "preferences.db" in the persistent data folder in one transaction (SQLite,
// WAL), so a crash or kill leaves the previous or the new state. The store also saves by
// itself when the application is paused and when it quits; changes never saved are lost
// when the engine stops.
//
//     engine::Preferences::SetInt("Session", 3);
//     engine::Preferences::SetString("playerName", name);
//     engine::Preferences::Save();
//     int session = engine::Preferences::GetInt("Session", 1);   // 1 when missing
//
// A read of a key stored as another type gives the default. Floats are 32-bit. Keys are
// opaque texts (any text is safe). A store file that is not a database or is damaged is
// renamed aside as "preferences.db.corrupt-N", logged, and the store starts empty. A store
// that cannot be used for another reason (a full disk, no permission, locked by another
// program for longer than a few seconds) is left as it is and logged; the values that could
// be read are kept in memory with the changes, and the next Save() tries the file again.
// Main thread only.
class Preferences {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes every change since the last save; true when the store on disk now matches
    // memory. On failure (logged) the changes stay pending for the next save.
    static bool Save();

    // Where the store lives: <persistentDataPath>/preferences.db.
    static std::filesystem::path filePath();
    // Changes not yet saved.
    static bool hasUnsavedChanges();
};

}  // namespace engine
