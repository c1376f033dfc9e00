#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/ads/mediation/AdConfig.h"

namespace QEL::Ads::Internal {

enum class ConfigSource { Unspecified = 0, Local = 1, Saved = 2, Remote = 3 };
const char* ConfigSourceName(ConfigSource source);

// Finds this run's ad configuration: the copy an earlier run stored, else the copy shipped
// with the application, then one download whose answer is used when it comes in time and
// stored for the next run in every case.
class AdConfigDownloader : public engine::Behaviour {
public:
    // Preference key of the stored copy and resource name of the shipped one.
    static constexpr const char* ConfigKey = "AdConfig";
    static constexpr const char* LocalConfigResourcePath = "AdConfig";
    // A request still unanswered after this many seconds (real time) is given up.
    static constexpr double kRequestLimitSeconds = 60.0;

    // A new object named after the class with the downloader, under `parent` when given.
    static AdConfigDownloader* Create(engine::GameObject* parent);

    // The download address the application gave.
    std::string configUrl;
    AdConfig currentConfig;

    // Loads the stored or shipped copy and, unless the parameters wait for an address,
    // starts the download.
    void Init();
    void SetConfigUrl(const std::string& url) { configUrl = url; }
    // Starts the download, once a run.
    void StartDownloadNewConfig();
    void StartDownloader() { StartDownloadNewConfig(); }
    // The remote time-out already counts from the start of the download, so the start-up
    // cannot be held by a silent host before its first scene; this call changes nothing
    // then (and starts the count if no download runs yet).
    void StartRemoteTimeout();

    bool IsFinished() const { return isFinished_; }
    bool IsConfigValid() const { return currentConfigSource_ != ConfigSource::Unspecified; }
    float RemoteTimeoutLeft() const { return remoteTimeout_; }
    ConfigSource currentConfigSource() const { return currentConfigSource_; }
    bool configDownloadTimedOut() const { return configDownloadTimedOut_; }
    bool isDownloadingConfig() const { return isDownloadingConfig_; }
    bool hasDownloadedConfig() const { return hasDownloadedConfig_; }
    // Why this run has no download, or how it ended ("" while it runs or before it starts).
    const std::string& downloadOutcome() const { return outcome_; }
    // Lines for the address, the flags, the source; the whole configuration when verbose, else its id.
    std::string GetDebugString(bool verboseConfig = false) const;

private:
    void LoadLocalConfig();
    engine::Routine Download();
    void Finish(const std::string& outcome);
    void Store(const AdConfig& config);

    bool configDownloadTimedOut_ = false;
    bool isDownloadingConfig_ = false;
    bool hasDownloadedConfig_ = false;
    bool isFinished_ = false;
    bool remoteTimeoutStarted_ = false;
    float remoteTimeout_ = 0.0f;
    ConfigSource currentConfigSource_ = ConfigSource::Unspecified;
    bool downloadStarted_ = false;
    std::string outcome_;
};

}  // namespace QEL::Ads::Internal
