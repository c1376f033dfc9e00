#include "game/ads/mediation/RewardedVideoWrapper.h"

#include <utility>

namespace QEL::Ads::Wrappers {

void RewardedVideoWrapper::Create(const std::string& id, std::shared_ptr<PendingActionQueue> queue) {
    if (initialized) return;
    id_ = id;
    pendingActionQueue = std::move(queue);
    initialized = true;
}

void RewardedVideoWrapper::Load() {
    if (!initialized || placement || isLoading) return;
    isLoading = true;
    std::weak_ptr<RewardedVideoWrapper> self = weak_from_this();
    auto queue = pendingActionQueue;
    sdk::ads::RewardedAd::Load(
        id_, sdk::ads::AdRequest{},
        [self, queue](std::shared_ptr<sdk::ads::RewardedAd> ad, const sdk::ads::LoadAdError* error) {
            QueueStep(queue, self, [ad = std::move(ad), error = Copy(error)](RewardedVideoWrapper& w) {
                w.LoadFinished(ad, error);
            });
        });
}

void RewardedVideoWrapper::OnAdLoadFinished(std::shared_ptr<sdk::ads::RewardedAd> ad,
                                            const sdk::ads::LoadAdError* error) {
    QueueStep(pendingActionQueue, weak_from_this(),
              [ad = std::move(ad), error = Copy(error)](RewardedVideoWrapper& w) { w.LoadFinished(ad, error); });
}

void RewardedVideoWrapper::LoadFinished(std::shared_ptr<sdk::ads::RewardedAd> ad,
                                        const std::optional<sdk::ads::LoadAdError>& error) {
    if (!ad || error) {
        if (AdLoadFailEvent.HasSubscribers()) AdLoadFailEvent.Raise(id_, LoadFailMessage(error));
    } else {
        placement = std::move(ad);
        std::weak_ptr<RewardedVideoWrapper> self = weak_from_this();
        auto queue = pendingActionQueue;
        placement->OnAdFullScreenContentClosed(
            [self, queue] { QueueStep(queue, self, [](RewardedVideoWrapper& w) { w.ClosedStep(); }); });
        placement->OnAdFullScreenContentOpened(
            [self, queue] { QueueStep(queue, self, [](RewardedVideoWrapper& w) { w.OpenedStep(); }); });
        if (AdLoadSuccessEvent.HasSubscribers()) AdLoadSuccessEvent.Raise(id_);
    }
    isLoading = false;
}

void RewardedVideoWrapper::OnAdOpening() {
    QueueStep(pendingActionQueue, weak_from_this(), [](RewardedVideoWrapper& w) { w.OpenedStep(); });
}

void RewardedVideoWrapper::OnAdClosed() {
    QueueStep(pendingActionQueue, weak_from_this(), [](RewardedVideoWrapper& w) { w.ClosedStep(); });
}

void RewardedVideoWrapper::OnUserEarnedReward(const sdk::ads::Reward&) {
    QueueStep(pendingActionQueue, weak_from_this(), [](RewardedVideoWrapper& w) { w.RewardStep(); });
}

void RewardedVideoWrapper::OpenedStep() {
    if (AdWillPlayEvent.HasSubscribers()) AdWillPlayEvent.Raise(id_);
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

void RewardedVideoWrapper::Cleanup() {
    if (!placement) return;
    placement->OnAdFullScreenContentOpened(nullptr);
    placement->OnAdFullScreenContentClosed(nullptr);
    placement->Destroy();
}

std::string RewardedVideoWrapper::GetDebugInfo() const {
    return "Waited: " + std::to_string(waitedFrames_) + "/" + std::to_string(FramesToWaitForEvents);
}

}  // namespace QEL::Ads::Wrappers
