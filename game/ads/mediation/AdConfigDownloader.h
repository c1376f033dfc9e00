#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/ads/mediation/AdConfig.h"

namespace QEL::Ads::Internal {

enum class ConfigSource { Unspecified = 0, Local = 1, Saved = 2, Remote = 3 };

// Finds this run's ad configuration. For now every run takes the configuration with all
// defaults and is finished at once, as a run without a download address is.
class AdConfigDownloader : public engine::Behaviour {
public:
    static constexpr const char* ConfigKey = "AdConfig";

    std::string configUrl;
    AdConfig currentConfig;

    void SetConfigUrl(const std::string& url) { configUrl = url; }
    void StartDownloader() {}
    void StartRemoteTimeout() {}

    bool IsFinished() const { return true; }
    float RemoteTimeoutLeft() const { return 0.0f; }
    ConfigSource currentConfigSource() const { return ConfigSource::Unspecified; }
    bool IsConfigValid() const { return currentConfigSource() != ConfigSource::Unspecified; }
    std::string GetDebugString() const;
};

}  // namespace QEL::Ads::Internal
