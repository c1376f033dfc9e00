#include "game/ads/mediation/AgeTagManager.h"

#include "engine/core/StaticReset.h"
#include "engine/storage/Preferences.h"

bool AgeTagManager::isConfigSet = false;
AgeConfig AgeTagManager::currentConfig;

namespace {
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    AgeTagManager::isConfigSet = false;
    AgeTagManager::currentConfig = {};
});
}  // namespace

void AgeTagManager::SetConfig(const AgeConfig& config) {
    currentConfig = config;
    isConfigSet = true;
}

int AgeTagManager::GetAge() { return engine::Preferences::GetInt("UserAge", -1); }

void AgeTagManager::SetAge(int age) {
    engine::Preferences::SetInt("UserAge", age);
    engine::Preferences::Save();
}
