#include "game/ads/mediation/RewardedVideoWrapper.h"

#include <memory>

namespace QEL::Ads::Wrappers {

void RewardedVideoWrapper::OnUserEarnedReward(const sdk::ads::Reward&) {
    QueueStep(pendingActionQueue, weak_from_this(), [](RewardedVideoWrapper& w) { w.RewardStep(); });
}

bool RewardedVideoWrapper::TryShow() {
    if (!initialized || !placement || !placement->CanShowAd()) return false;
    receivedRewardEvent = false;
    receivedClosedEvent = false;
    waitedFrames_ = 0;
    hasRewarded = false;
    waitingForEvents_ = true;
    std::weak_ptr<RewardedVideoWrapper> self = weak_from_this();
    auto queue = pendingActionQueue;
    // The reward's kind and amount are the network's business; the game pays by its own rules.
    placement->Show([self, queue](const sdk::ads::Reward&) {
        QueueStep(queue, self, [](RewardedVideoWrapper& w) { w.RewardStep(); });
    });
    return true;
}

// A reward that comes more than six counted frames after the close is not waited for: the
// show is reported without it.
void RewardedVideoWrapper::Tick() {
    if (!waitingForEvents_) return;
    if (receivedClosedEvent) {
        ++waitedFrames_;
        if (waitedFrames_ > FramesToWaitForEvents || receivedRewardEvent) Finish();
        return;
    }
    // No frame counts before either answer has come.
    if (!receivedRewardEvent) return;
    ++waitedFrames_;
    if (waitedFrames_ > FramesToWaitForEvents) Finish();
}

void RewardedVideoWrapper::Finish() {
    waitingForEvents_ = false;
    if (AdClosedEvent.HasSubscribers()) {
        const bool rewarded = hasRewarded;
        QueueStep(pendingActionQueue, weak_from_this(),
                  [rewarded](RewardedVideoWrapper& w) { w.AdClosedEvent.Raise(w.id_, rewarded); });
    }
    Cleanup();
}

std::string RewardedVideoWrapper::GetDebugInfo() const {
    return "Waited: " + std::to_string(waitedFrames_) + "/" + std::to_string(FramesToWaitForEvents);
}

}  // namespace QEL::Ads::Wrappers
