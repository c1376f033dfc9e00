/*
 * Holds the current profile and passes typed reads and writes to the engine's preference store.
 * The two are separate: changing the profile writes nothing to the store, and a Set does not touch
 * the profile. Profile state is cleared through the engine's static reset.
 */
#include "game/core/data/Prefs.h"

#include <optional>

#include "engine/core/StaticReset.h"
#include "engine/storage/Preferences.h"
#include "game/core/data/BoolText.h"

namespace QEL::Firebase {

std::shared_ptr<PrefsData> Prefs::data;
bool Prefs::initialized = false;

namespace {
// The profile belongs to one run of the engine.
const bool registered = engine::RegisterStaticReset([] {
    // Drops only this reference; a profile still shared elsewhere lives until its last owner lets
    // go.
    Prefs::data.reset();
    Prefs::initialized = false;
});

void Save() { engine::Preferences::Save(); }
}  // namespace

void Prefs::Init(std::shared_ptr<PrefsData> prefsData) {
    // A null argument leaves both the earlier profile and the flag as they were.
    if (!prefsData) return;
    data = std::move(prefsData);
    initialized = true;
}

int Prefs::Get(std::string_view key, int defaultValue) {
    return engine::Preferences::GetInt(key, defaultValue);
}

void Prefs::Set(std::string_view key, int value) {
    engine::Preferences::SetInt(key, value);
    Save();
}

float Prefs::Get(std::string_view key, float defaultValue) {
    return engine::Preferences::GetFloat(key, defaultValue);
}

void Prefs::Set(std::string_view key, float value) {
    engine::Preferences::SetFloat(key, value);
    Save();
}

std::string Prefs::Get(std::string_view key, const std::string& defaultValue) {
    return engine::Preferences::GetString(key, defaultValue);
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and ranks above building a std::string.
std::string Prefs::Get(std::string_view key, const char* defaultValue) {
    return engine::Preferences::GetString(key,
                                          defaultValue ? std::string_view(defaultValue) : std::string_view());
}

void Prefs::Set(std::string_view key, const std::string& value) {
    engine::Preferences::SetString(key, value);
    Save();
}

// Null is stored as an empty string.
void Prefs::Set(std::string_view key, const char* value) { Set(key, std::string(value ? value : "")); }

bool Prefs::Get(std::string_view key, bool defaultValue) {
    // A missing key comes back as the default's own text and parses to the default. The fallback
    // below covers stored text such as "yes".
    std::string text = engine::Preferences::GetString(key, kordavin::BoolText(defaultValue));
    return kordavin::ParseBoolText(text).value_or(defaultValue);
}

void Prefs::Set(std::string_view key, bool value) {
    engine::Preferences::SetString(key, kordavin::BoolText(value));
    Save();
}

float Prefs::GetPersonalBest(int mapId, float defaultValue) {
    return Get(PrefKeys::BestTime(mapId), defaultValue);
}

// Overwrites without comparing, so the caller must first decide that the new time is better.
void Prefs::SetPersonalBest(int mapId, float value) { Set(PrefKeys::BestTime(mapId), value); }

}  // namespace QEL::Firebase
