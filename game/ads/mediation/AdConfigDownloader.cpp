/*
 * Settles which ad configuration a run uses. Init takes the stored copy or the shipped one, then
 * Download fetches a newer one in a coroutine that looks at the request once a frame. The wait for
 * the answer is separate from the request itself: when the time-out runs out the run is released
 * through Finish, yet the request continues so that its answer can be stored for the next run.
 * Callers poll the flags, which Download sets as it goes.
 */
#include "game/ads/mediation/AdConfigDownloader.h"

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/ConfigAddress.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads::Internal {

namespace {
constexpr std::string_view kTag = "[AdConfigDownloader] ";

const char* YesNo(bool value) { return value ? "yes" : "no"; }
}  // namespace

// The switch has no default; a value outside the enumeration gets "?".
const char* ConfigSourceName(ConfigSource source) {
    switch (source) {
        case ConfigSource::Unspecified:
            return "Unspecified";
        case ConfigSource::Local:
            return "Local";
        case ConfigSource::Saved:
            return "Saved";
        case ConfigSource::Remote:
            return "Remote";
    }
    return "?";
}

// Only builds the object; the caller runs Init afterwards. With a null parent the object is left
// without one.
AdConfigDownloader* AdConfigDownloader::Create(engine::GameObject* parent) {
    engine::GameObject& object = engine::GameObject::Create("AdConfigDownloader");
    if (parent) object.transform().SetParent(&parent->transform());
    return object.AddComponent<AdConfigDownloader>();
}

// An empty preference counts as no stored copy. When no copy can be used, currentConfig keeps its
// defaults and the source stays Unspecified, which is what makes IsConfigValid false.
void AdConfigDownloader::Init() {
    const std::string stored = engine::Preferences::GetString(ConfigKey);
    if (stored.empty()) {
        LoadLocalConfig();
    } else if (std::string why; auto config = AdConfig::FromJson(stored, &why)) {
        currentConfig = std::move(*config);
        currentConfigSource_ = ConfigSource::Saved;
    } else {
        // Kept as it is: the shipped copy is not consulted, a download replaces it.
        Logger::LogWarning(kTag, "the stored configuration does not parse (" + why + "): the defaults");
    }
    // When the parameters wait for an address, the download begins only once
    // StartDownloadNewConfig is called, after SetConfigUrl has supplied it.
    if (!AdParameters::current.waitForConfigUrl) StartDownloadNewConfig();
}

void AdConfigDownloader::LoadLocalConfig() {
    if (!engine::Resources::Exists(LocalConfigResourcePath)) {
        Logger::LogWarning(kTag, "no shipped configuration: the defaults");
        return;
    }
    const auto text = engine::Resources::LoadText(LocalConfigResourcePath);
    // Preset for a missing or empty text; a failed parse overwrites it with its own reason.
    std::string why = "it is empty";
    if (text && !text->empty()) {
        if (auto config = AdConfig::FromJson(*text, &why)) {
            currentConfig = std::move(*config);
            currentConfigSource_ = ConfigSource::Local;
            return;
        }
    }
    Logger::LogWarning(kTag, "the shipped configuration is not usable (" + why + "): the defaults");
}

void AdConfigDownloader::StartDownloadNewConfig() {
    // The flag is never cleared, so a download that failed or found no connection is not tried
    // again in this run.
    if (downloadStarted_) return;
    downloadStarted_ = true;
    StartCoroutine(Download());
}

void AdConfigDownloader::StartRemoteTimeout() {
    if (remoteTimeoutStarted_) return;
    remoteTimeoutStarted_ = true;
    // Taken from the configuration in use at this moment, the stored, shipped or default one,
    // since the downloaded value is not known yet. Zero or less ends the wait on the first frame
    // checked without an answer.
    remoteTimeout_ = static_cast<float>(currentConfig.remoteTimeout);
}

// The first outcome wins. After "timed out", a late answer calls this again but downloadOutcome()
// keeps saying "timed out". Finished means that the run need not wait any longer, not that the
// request has ended.
void AdConfigDownloader::Finish(const std::string& outcome) {
    if (outcome_.empty()) outcome_ = outcome;
    isFinished_ = true;
}

void AdConfigDownloader::Store(const AdConfig& config) {
    // Written without a flush: the next save of the preferences takes it along.
    engine::Preferences::SetString(ConfigKey, config.ToJson(false));
}

engine::Routine AdConfigDownloader::Download() {
    hasDownloadedConfig_ = false;
    if (!AdHelper::IsConnected()) {
        // The time-out flag is also set where no request is made: it tells that the run goes on
        // without a download. A request that fails in time, or an unreadable answer, leaves it
        // false.
        configDownloadTimedOut_ = true;
        Finish("no connection");
        co_return;
    }
    // The address from the application takes precedence over the one in the configuration.
    const std::string url = configUrl.empty() ? currentConfig.remoteConfigUrl : configUrl;
    if (url.empty()) {
        configDownloadTimedOut_ = true;
        Finish("no address");
        co_return;
    }
    // A stored or downloaded address is outside input like the answer itself.
    if (!IsAllowedConfigAddress(url)) {
        Logger::LogError(kTag, "refused the address '" + url + "': https, or http to this machine only");
        configDownloadTimedOut_ = true;
        Finish("address refused");
        co_return;
    }
    configDownloadTimedOut_ = false;
    isDownloadingConfig_ = true;
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetMaxResponseBytes(AdConfig::kMaxDocumentBytes);
    request.Send();
    // The time-out counts from here: the first scene cannot load before this run's
    // configuration is settled, so a count that waited for it would never run.
    StartRemoteTimeout();
    const double started = engine::Time::realtimeSinceStartup();
    while (true) {
        co_await engine::NextFrame{};
        // Tested before both limits, so an answer that arrives on the very frame a limit would
        // expire is still used.
        if (request.isDone()) break;
        // Real time, unlike the time-out below, so a paused game cannot keep a silent request
        // open. This is the only place that aborts the request.
        if (engine::Time::realtimeSinceStartup() - started >= kRequestLimitSeconds) {
            request.Abort();
            Logger::LogWarning(kTag, "no answer within 60 s: given up");
            isDownloadingConfig_ = false;
            configDownloadTimedOut_ = true;
            Finish("given up after 60 s");
            co_return;
        }
        if (!remoteTimeoutStarted_) continue;
        // Game time: a paused game (time scale 0) does not use up the time-out.
        remoteTimeout_ -= engine::Time::deltaTime();
        // The loop continues after this, since a late answer is still worth storing. The
        // isFinished_ test keeps the message to one, as remoteTimeout_ goes on falling below zero.
        if (remoteTimeout_ <= 0.0f && !isFinished_) {
            configDownloadTimedOut_ = true;
            Logger::Log(kTag, "timed out: this run goes on without the download");
            Finish("timed out");
        }
    }
    isDownloadingConfig_ = false;
    if (request.result() != engine::WebRequestResult::Success) {
        Logger::LogWarning(kTag, "download failed: " + request.error());
        Finish("failed: " + request.error());
        co_return;
    }
    if (request.text().empty()) {
        Finish("empty answer");
        co_return;
    }
    // Set before parsing: it records that a text arrived, not that it was usable.
    hasDownloadedConfig_ = true;
    std::string why;
    auto config = AdConfig::FromJson(request.text(), &why);
    if (!config) {
        Logger::LogWarning(kTag, "the downloaded configuration does not parse: " + why);
        Finish("unreadable answer");
        co_return;
    }
    // Stored only after a successful parse, so a bad answer cannot replace a good copy, and before
    // the move below, which empties the object.
    Store(*config);
    // An answer after the time-out must not change currentConfig, because the run may already be
    // working with the earlier one.
    if (!configDownloadTimedOut_) {
        currentConfig = std::move(*config);
        currentConfigSource_ = ConfigSource::Remote;
        Finish("downloaded");
    } else {
        Finish("stored for the next run");
    }
}

std::string AdConfigDownloader::GetDebugString(bool verboseConfig) const {
    std::string out;
    out += std::string("config downloader: ") + (isFinished_ ? "finished" : "not finished") + ", source " +
           ConfigSourceName(currentConfigSource_) + ", " + (IsConfigValid() ? "valid" : "not valid") + "\n";
    out += std::string("  waits for an address ") + YesNo(AdParameters::current.waitForConfigUrl) +
           ", address " + (configUrl.empty() ? std::string("none") : configUrl) + "\n";
    out += std::string("  downloading ") + YesNo(isDownloadingConfig_) + ", downloaded " +
           YesNo(hasDownloadedConfig_) + ", timed out " + YesNo(configDownloadTimedOut_) + "\n";
    if (verboseConfig)
        out += currentConfig.ToJson(true) + "\n";
    else
        out += "  id " + currentConfig.id + "\n";
    return out;
}

}  // namespace QEL::Ads::Internal
