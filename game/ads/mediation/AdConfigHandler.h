#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ads/mediation/AdConfig.h"
#include "game/ads/mediation/AdConfigDownloader.h"
#include "game/ads/mediation/AdCounterStatus.h"
#include "game/ads/mediation/SessionDurationInfo.h"

namespace QEL::Ads::Internal {

// Turns the ad configuration into this device's decisions: the country group of the locale,
// the first sub-configuration whose conditions hold, and the named counters that gate the
// in-game interstitial, stored under "AdM_Counters". Counts the runs ("session") and the
// foreground seconds from the first scene on ("session_time"). Main thread only.
class AdConfigHandler : public engine::Behaviour {
public:
    using SaveFunction = std::function<void(const std::string& key, const std::string& json)>;
    using LoadFunction = std::function<std::string(const std::string& key)>;

    static constexpr const char* SessionCounterName = "session";
    static constexpr const char* SessionTimeCounterName = "session_time";

    // A child object of `parent` with the handler, and the downloader below it, initialised
    // (it loads the stored or shipped configuration and may start the download).
    static AdConfigHandler* Create(engine::GameObject& parent);

    AdConfigDownloader& downloader() const { return *downloader_.Get(); }

    std::string defaultCountryGroupLocale = "all";
    AdConfig config;
    std::optional<CountryGroup> currentCountryGroup;
    std::optional<SubConfig> currentSubConfig;
    std::string counterPrefsKey = "AdM_Counters";
    AdCounterStatus counterStatus;
    std::string currentSubConfigLocale;
    std::string currentLocale;
    bool alreadyIncrementedSessionCounter = false;
    SessionDurationInfo sessionDurationInfo;
    bool firstGameInterstitialShown = false;
    bool firstSceneLoaded = false;
    bool isUsingCustomPrefs = false;
    bool prefsReady = true;
    bool prefsLoaded = false;

    void StartDownloader() { downloader().StartDownloader(); }
    void SetConfigUrl(const std::string& url) { downloader().SetConfigUrl(url); }
    // Counters through the game's functions; the storage is not ready until the game says.
    void SetCustomPrefsMethods(SaveFunction save, LoadFunction load);
    // Takes the downloader's configuration.
    void RefreshConfig();
    // Chooses the group and the sub-configuration again.
    void RefreshSubConfig();
    // The group of `locale` ("en-GB"): the first listing it, else the first with an entry of
    // its country ("-GB") or "all"; another form of locale takes the first with "all". -1: none.
    static int FindCountryGroup(const AdConfig& config, const std::string& locale);

    // The stored value, 0 when none is stored (none is created).
    int GetCounterValue(const std::string& name) const;
    void IncrementCountersForTrigger(const std::string& triggerName, int amount);
    void DecrementCountersOnVideoShow();
    void ResetCountersOnEntryShow();
    void ResetCountersOnIngameShow();
    // Counts this run, once.
    void IncrementSessionCounter();
    void IncrementSessionTimeCounter(int count);

    bool IsConfigReady() const { return currentSubConfig.has_value(); }
    bool AreAnyIngameInterstitialsActive() const;
    bool IsIngameInterstitialActive(const std::string& trigger) const;
    bool AreAllCountersSatisfied() const;
    bool CanShowIngameInterstitial(const std::string& trigger) const;
    bool IsEntryInterstitialEnabled() const;
    bool IsConfigDownloaded() const { return downloader_ && downloader_->IsFinished(); }

    void LoadAdPrefs();
    void SaveAdPrefs();

    void SetSessionDurationEnabled(bool enabled) { sessionDurationEnabled_ = enabled; }
    void SetSessionDurationTimings(float incrementTime, float refreshTime, float sendTime);

    // Which sub-configuration is chosen: "subconfig N" (from 1), "default" or "none".
    std::string CurrentSubConfigName() const;
    std::string GetDebugString() const;

    void Update() override;

private:
    using Change = void (*)(AdCounterStatus&, const Counter&, int amount);
    // Applies `change` to the current sub-configuration's counters that `matches`; saves when
    // a lasting one changed, chooses again when any matched.
    template <class Matches>
    void ChangeCounters(Matches matches, int amount, Change change);
    // Test (b): every named counter of the sub-configuration may live under its scope.
    bool IsUsable(const SubConfig& subConfig) const;
    bool ConditionsHold(const SubConfig& subConfig) const;
    bool CounterSatisfied(const Counter& counter) const;
    void LogOnce(const std::string& message) const;

    engine::Handle<AdConfigDownloader> downloader_;
    SaveFunction customSaveDelegate_;
    LoadFunction customLoadDelegate_;
    bool sessionDurationEnabled_ = true;
    bool counting_ = false;
    int currentSubConfigIndex_ = -1;
    mutable std::set<std::string> logged_;
};

}  // namespace QEL::Ads::Internal
