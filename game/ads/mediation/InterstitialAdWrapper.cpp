#include "game/ads/mediation/InterstitialAdWrapper.h"

#include <utility>

namespace QEL::Ads::Wrappers {

void InterstitialAdWrapper::Create(const std::string& id, std::shared_ptr<PendingActionQueue> queue) {
    if (initialized) return;
    id_ = id;
    pendingActionQueue = std::move(queue);
    initialized = true;
}

void InterstitialAdWrapper::Load() {
    if (initialized && wasUsed) {
        Cleanup();
        placement.reset();
        wasUsed = false;
    }
    if (!initialized || placement || isLoading) return;
    isLoading = true;
    std::weak_ptr<InterstitialAdWrapper> self = weak_from_this();
    auto queue = pendingActionQueue;
    sdk::ads::InterstitialAd::Load(
        id_, sdk::ads::AdRequest{},
        [self, queue](std::shared_ptr<sdk::ads::InterstitialAd> ad, const sdk::ads::LoadAdError* error) {
            QueueStep(queue, self, [ad = std::move(ad), error = Copy(error)](InterstitialAdWrapper& w) {
                w.LoadFinished(ad, error);
            });
        });
}

void InterstitialAdWrapper::OnAdLoadFinished(std::shared_ptr<sdk::ads::InterstitialAd> ad,
                                             const sdk::ads::LoadAdError* error) {
    QueueStep(pendingActionQueue, weak_from_this(),
              [ad = std::move(ad), error = Copy(error)](InterstitialAdWrapper& w) { w.LoadFinished(ad, error); });
}

void InterstitialAdWrapper::LoadFinished(std::shared_ptr<sdk::ads::InterstitialAd> ad,
                                         const std::optional<sdk::ads::LoadAdError>& error) {
    if (!ad || error) {
        if (AdLoadFailEvent.HasSubscribers()) AdLoadFailEvent.Raise(id_, LoadFailMessage(error));
    } else {
        placement = std::move(ad);
        std::weak_ptr<InterstitialAdWrapper> self = weak_from_this();
        auto queue = pendingActionQueue;
        placement->OnAdFullScreenContentClosed(
            [self, queue] { QueueStep(queue, self, [](InterstitialAdWrapper& w) { w.OnClosedStep(); }); });
        placement->OnAdFullScreenContentOpened(
            [self, queue] { QueueStep(queue, self, [](InterstitialAdWrapper& w) { w.OnOpenedStep(); }); });
        if (AdLoadSuccessEvent.HasSubscribers()) AdLoadSuccessEvent.Raise(id_);
    }
    isLoading = false;
}

void InterstitialAdWrapper::OnAdOpening() {
    QueueStep(pendingActionQueue, weak_from_this(), [](InterstitialAdWrapper& w) { w.OnOpenedStep(); });
}

void InterstitialAdWrapper::OnAdClosed() {
    QueueStep(pendingActionQueue, weak_from_this(), [](InterstitialAdWrapper& w) { w.OnClosedStep(); });
}

void InterstitialAdWrapper::OnOpenedStep() {
    if (AdWillPlayEvent.HasSubscribers()) AdWillPlayEvent.Raise(id_);
}

void InterstitialAdWrapper::OnClosedStep() {
    if (AdClosedEvent.HasSubscribers()) AdClosedEvent.Raise(id_);
}

bool InterstitialAdWrapper::TryShow() {
    if (!initialized || !placement || wasUsed) return false;
    placement->Show();
    return true;
}

void InterstitialAdWrapper::Cleanup() {
    if (!placement) return;
    placement->OnAdFullScreenContentOpened(nullptr);
    placement->OnAdFullScreenContentClosed(nullptr);
    placement->Destroy();
}

}  // namespace QEL::Ads::Wrappers
