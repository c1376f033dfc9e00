#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/ads/mediation/FullScreenAdWrapper.h"

namespace QEL::Ads::Wrappers {

// One rewarded unit of the network. The network reports the reward and the close apart;
// Tick joins them into one closed event, with or without the reward. The flags change on the
// main thread in the module's drain, which runs before the frame's Tick. Used for one show.
class RewardedVideoWrapper : public FullScreenAdWrapper<RewardedVideoWrapper, sdk::ads::RewardedAd> {
public:
    static constexpr int FramesToWaitForEvents = 6;

    engine::Event<const std::string&, bool> AdClosedEvent;

    bool IsLoaded() const { return initialized && placement != nullptr; }
    void Load() { SendLoad(); }
    bool TryShow();
    // The reconciliation step, once a frame on the main thread.
    void Tick();
    std::string GetDebugInfo() const;
    bool waitingForEvents() const { return waitingForEvents_; }
    int waitedFrames() const { return waitedFrames_; }

    // The network's reward answer, from any thread.
    void OnUserEarnedReward(const sdk::ads::Reward& reward);

private:
    friend class FullScreenAdWrapper<RewardedVideoWrapper, sdk::ads::RewardedAd>;
    void ClosedStep() { receivedClosedEvent = true; }
    void RewardStep() {
        hasRewarded = true;
        receivedRewardEvent = true;
    }
    void Finish();

    bool hasRewarded = false;
    bool waitingForEvents_ = false;
    int waitedFrames_ = 0;
    bool receivedRewardEvent = false;
    bool receivedClosedEvent = false;
};

}  // namespace QEL::Ads::Wrappers
