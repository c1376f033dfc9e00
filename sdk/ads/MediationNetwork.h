#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/MediationTypes.h"

namespace sdk::ads {

// The stand-in mediation network of the running engine: what the app told it (metadata, the
// integration check, its start and pauses), the ads it holds, and its events. It loads its
// rewarded videos by itself once started, again after each show and, after no fill, again
// kRewardedRetryFrames later. Loads and shows follow the scripts of the engine's AdNetwork
// (keyed by kInterstitialUnit, kRewardedUnit, kBannerUnit, and a rewarded show by its
// placement), and are logged there. Answers come from the network's thread at the scripted
// frames and its events are raised on the main thread through the main-thread dispatcher
// (off it, on the network's thread, only when a test scripts a faulty network).
class MediationNetwork final : public engine::EngineSystem {
public:
    static constexpr const char* kInterstitialUnit = "mediation-interstitial";
    static constexpr const char* kRewardedUnit = "mediation-rewarded";
    static constexpr const char* kBannerUnit = "mediation-banner";
    static constexpr int kRewardedRetryFrames = 30;
    // Show failures the network finds itself.
    static constexpr int kNotReadyCode = 509;
    static constexpr int kCappedCode = 524;
    static constexpr int kNotStartedCode = 510;

    // What the impression of each show carries; no data gives the handlers none.
    struct ImpressionScript {
        bool withData = true;
        std::optional<double> revenue = 0.0125;
        std::string adNetwork = "standin-network";
    };

    struct Events {
        engine::SyncEvent<> interstitialReady;
        engine::SyncEvent<const MediationError&> interstitialLoadFailed;
        engine::SyncEvent<> interstitialClosed;
        engine::SyncEvent<const MediationError&> interstitialShowFailed;
        engine::SyncEvent<bool> rewardedAvailabilityChanged;
        engine::SyncEvent<const MediationError&> rewardedShowFailed;
        engine::SyncEvent<const PlacementInfo&> rewarded;
        engine::SyncEvent<> rewardedClosed;
        engine::SyncEvent<> bannerLoaded;
        engine::SyncEvent<const MediationError&> bannerLoadFailed;
        // Null when the impression carries no data.
        engine::SyncEvent<const ImpressionData*> impression;
    };

    explicit MediationNetwork(engine::Engine& engine)
        : EngineSystem(engine), network_(engine.GetSystem<AdNetwork>()) {}
    static MediationNetwork& Current();

    Events& events() { return events_; }

    // ---- scripting
    void SetCapped(const std::string& placement, bool capped);
    void SetShowFailure(MediationError failure) { showFailure_ = std::move(failure); }
    void SetImpressions(ImpressionScript script) { impressions_ = std::move(script); }
    // A faulty network: its events come on its own thread.
    void SetEventsOffMainThread(bool off) { offMainThread_ = off; }

    // ---- what the app did, in order: "metadata KEY=VALUE", "validate integration",
    // "init KEY", "pause true|false", "destroy banner".
    const std::vector<std::string>& steps() const { return steps_; }
    // Raised with each step as it is logged.
    engine::Event<const std::string&>& onStep() { return onStep_; }
    const std::vector<std::pair<std::string, std::string>>& metadata() const { return metadata_; }
    bool started() const { return appKey_.has_value(); }
    bool paused() const { return paused_; }
    bool interstitialReady() const { return interstitialReady_; }
    bool rewardedAvailable() const { return rewardedAvailable_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool IsCapped(const std::string& placement) const { return capped_.count(placement) > 0; }
    int impressionsGiven() const { return auctions_; }

    // ---- the calls of the network's API (Mediation)
    void SetMetaData(const std::string& key, const std::string& value);
    void ValidateIntegration();
    void Init(const std::string& appKey);
    void SetPaused(bool paused);
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowRewardedVideo(const std::string& placement);
    void LoadBanner();
    void DestroyBanner();

private:
    // Raises through `raise` after `frames`, on the main thread unless scripted off it.
    void Deliver(int frames, std::function<void()> raise);
    void LoadRewarded();
    void LogStep(std::string step);
    void GiveImpression(const std::string& placement, const std::string& adUnit);
    static MediationError LoadError(LoadOutcome outcome);

    AdNetwork& network_;
    Events events_;
    std::vector<std::string> steps_;
    engine::Event<const std::string&> onStep_;
    std::vector<std::pair<std::string, std::string>> metadata_;
    std::optional<std::string> appKey_;
    bool paused_ = false;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    bool bannerLoaded_ = false;
    std::set<std::string> capped_;
    MediationError showFailure_{520, "Show Fail - the stand-in refused the show"};
    ImpressionScript impressions_;
    bool offMainThread_ = false;
    int auctions_ = 0;
};

}  // namespace sdk::ads
