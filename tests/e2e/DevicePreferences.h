#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"

namespace e2e {

// Writes int preferences into a run's data folder between runs, as the game would have.
inline void SetDevicePreferences(const std::filesystem::path& data,
                                 std::initializer_list<std::pair<const char*, int>> values) {
    engine::EngineConfig config;
    config.persistentDataPath = data;
    engine::Engine device(config, std::make_shared<engine::TestClock>());
    for (const auto& [key, value] : values) engine::Preferences::SetInt(key, value);
    engine::Preferences::Save();
}

// The duel counters as six played duels would leave them: two won in a row, two more won
// than lost.
inline void PlaySixDuels(const std::filesystem::path& data) {
    SetDevicePreferences(data, {{"GameCounter", 6}, {"GameBalance", 2}, {"WonInARow", 2}});
}

}  // namespace e2e
