#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/core/data/PrefKeys.h"
#include "game/core/data/PrefsData.h"

namespace QEL::Firebase {

// The player's profile in memory, and the typed facade over the device's preferences.
//
// The profile (`data`) is installed whole from the sign-in reply and afterwards patched or
// replaced by the handlers of backend results. It is absent before the first sign-in;
// read it at the moment of use (never keep a copy), and test it: `if (auto& p = Prefs::data)`
// or `Prefs::WithData(...)`. It is never written to the device.
//
// The facade stores int, float and string values as the store's own typed entries and
// booleans as the texts "True" / "False"; every Set saves the whole store before it returns,
// so write single values at discrete moments, never per frame. Main thread only.
class Prefs {
public:
    Prefs() = delete;

    static std::shared_ptr<PrefsData> data;
    // Set once a profile has been installed through Init.
    static bool initialized;

    // Makes the given profile the current one. An absent profile installs nothing.
    static void Init(std::shared_ptr<PrefsData> prefsData);

    static bool HasData() { return data != nullptr; }
    // Runs `use` on the current profile when there is one; answers whether it ran.
    template <class F>
    static bool WithData(F&& use) {
        if (!data) return false;
        use(*data);
        return true;
    }

    static int Get(std::string_view key, int defaultValue);
    static void Set(std::string_view key, int value);
    static float Get(std::string_view key, float defaultValue);
    static void Set(std::string_view key, float value);
    static std::string Get(std::string_view key, const std::string& defaultValue);
    static std::string Get(std::string_view key, const char* defaultValue);
    static void Set(std::string_view key, const std::string& value);
    static void Set(std::string_view key, const char* value);
    // A stored text that is no boolean reads as the default.
    static bool Get(std::string_view key, bool defaultValue);
    static void Set(std::string_view key, bool value);

    // A known key with its readers' default.
    static int Get(const PrefKeys::IntKey& key) { return Get(key.name, key.defaultValue); }
    static float Get(const PrefKeys::FloatKey& key) { return Get(key.name, key.defaultValue); }
    static bool Get(const PrefKeys::BoolKey& key) { return Get(key.name, key.defaultValue); }
    static std::string Get(const PrefKeys::TextKey& key) {
        return Get(key.name, std::string(key.defaultValue));
    }

    // Best duel time per map, under "bestTime_" followed by the map id.
    static float GetPersonalBest(int mapId, float defaultValue);
    static void SetPersonalBest(int mapId, float value);
};

}  // namespace QEL::Firebase
