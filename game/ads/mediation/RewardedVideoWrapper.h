#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/ads/mediation/PendingActions.h"
#include "sdk/ads/MobileAds.h"

namespace QEL::Ads::Wrappers {

// One rewarded unit of the network. The network reports the reward and the close apart;
// Tick joins them into one closed event, with or without the reward. The answers only
// queue: the flags change on the main thread in the module's drain, which runs before the
// frame's Tick. Made and held through a shared pointer; used for one show.
class RewardedVideoWrapper : public std::enable_shared_from_this<RewardedVideoWrapper> {
public:
    static constexpr int FramesToWaitForEvents = 6;

    engine::Event<const std::string&> AdLoadSuccessEvent;
    engine::Event<const std::string&, const std::string&> AdLoadFailEvent;
    engine::Event<const std::string&> AdWillPlayEvent;
    engine::Event<const std::string&, bool> AdClosedEvent;

    void Create(const std::string& id, std::shared_ptr<PendingActionQueue> pendingActionQueue);
    bool IsInitialized() const { return initialized; }
    bool IsLoading() const { return initialized && isLoading; }
    bool IsLoaded() const { return initialized && placement != nullptr; }
    void Load();
    bool TryShow();
    // The reconciliation step, once a frame on the main thread.
    void Tick();
    void Cleanup();
    std::string GetDebugInfo() const;
    const std::string& id() const { return id_; }

    bool waitingForEvents() const { return waitingForEvents_; }
    int waitedFrames() const { return waitedFrames_; }

    // The network's answers, from any thread.
    void OnAdLoadFinished(std::shared_ptr<sdk::ads::RewardedAd> ad, const sdk::ads::LoadAdError* error);
    void OnAdOpening();
    void OnAdClosed();
    void OnUserEarnedReward(const sdk::ads::Reward& reward);

private:
    void LoadFinished(std::shared_ptr<sdk::ads::RewardedAd> ad, const std::optional<sdk::ads::LoadAdError>& error);
    void OpenedStep();
    void ClosedStep() { receivedClosedEvent = true; }
    void RewardStep() {
        hasRewarded = true;
        receivedRewardEvent = true;
    }
    void Finish();

    std::shared_ptr<sdk::ads::RewardedAd> placement;
    std::string id_;
    bool initialized = false;
    bool hasRewarded = false;
    bool waitingForEvents_ = false;
    int waitedFrames_ = 0;
    bool receivedRewardEvent = false;
    bool receivedClosedEvent = false;
    bool isLoading = false;
    std::shared_ptr<PendingActionQueue> pendingActionQueue;
};

}  // namespace QEL::Ads::Wrappers
