#include "game/ads/game/MyAdManager.h"

#include "game/ads/mediation/AgeTagManager.h"

void MyAdManager::Init() {
    initialized_ = true;
    // Until the downloaded age-gate configuration is wired in, the shipped one applies:
    // the age gate is off. A configuration set earlier (a test, a later module) stays.
    if (!AgeTagManager::isConfigSet) AgeTagManager::SetConfig(AgeConfig{false});
}

void MyAdManager::MarkSceneLoaded() { ++sceneLoadedMarks_; }

void MyAdManager::MarkLoaderFinished() { ++loaderFinishedMarks_; }

bool MyAdManager::ShowInGameInterstitial(const std::string& /*trigger*/) { return false; }

void MyAdManager::StartGameplay() { ++gameplayCount_; }
