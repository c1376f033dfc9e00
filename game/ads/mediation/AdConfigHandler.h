#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ads/mediation/AdConfig.h"
#include "game/ads/mediation/AdConfigDownloader.h"

namespace QEL::Ads::Internal {

// Turns the ad configuration into this device's decisions. For now no sub-configuration is
// ever chosen: every question about one answers no and the counters change nothing.
class AdConfigHandler : public engine::Behaviour {
public:
    using SaveFunction = std::function<void(const std::string& key, const std::string& json)>;
    using LoadFunction = std::function<std::string(const std::string& key)>;

    // A child object of `parent` with the handler, and the downloader below it.
    static AdConfigHandler* Create(engine::GameObject& parent);

    AdConfigDownloader& downloader() const { return *downloader_.Get(); }

    AdConfig config;
    std::string currentLocale;
    bool firstSceneLoaded = false;
    bool firstGameInterstitialShown = false;
    bool prefsReady = true;

    // Takes the downloader's configuration.
    void RefreshConfig();
    void RefreshSubConfig() {}
    bool HasSubConfig() const { return false; }
    bool IsEntryInterstitialEnabled() const { return false; }
    bool CanShowIngameInterstitial(const std::string& /*trigger*/) const { return false; }
    void IncrementCountersForTrigger(const std::string& /*triggerName*/, int /*amount*/) {}
    void LoadAdPrefs() {}
    void IncrementSessionCounter() {}
    // Counters through the game's functions; the storage is not ready until the game says.
    void SetCustomPrefsMethods(SaveFunction save, LoadFunction load);
    std::string GetDebugString() const;

private:
    engine::Handle<AdConfigDownloader> downloader_;
    SaveFunction customSave_;
    LoadFunction customLoad_;
};

}  // namespace QEL::Ads::Internal
