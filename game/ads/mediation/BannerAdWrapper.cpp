/*
 * Drives one banner view of the ad SDK: Create builds the view and hooks its load callbacks, Load
 * sends a request, and SetVisibility shows or hides the view. The callbacks leave the state alone
 * and queue LoadedStep or FailedStep, which change it when the queue runs them. Load and
 * SetVisibility do nothing until Create has run.
 */
#include "game/ads/mediation/BannerAdWrapper.h"

#include <utility>

namespace QEL::Ads::Wrappers {

void BannerAdWrapper::Create(const std::string& id, engine::Vector2 size, BannerPosition pos,
                             std::shared_ptr<PendingActionQueue> queue) {
    if (initialized) return;
    id_ = id;
    pendingActionQueue = std::move(queue);
    initialized = true;
    placement = std::make_shared<sdk::ads::BannerView>(
        id, sdk::ads::AdSize{static_cast<int>(size.x), static_cast<int>(size.y)}, static_cast<int>(pos));
    // The wrapper owns the view and the view keeps these callbacks, so a shared pointer captured
    // here would keep both alive for good.
    std::weak_ptr<BannerAdWrapper> self = weak_from_this();
    auto q = pendingActionQueue;
    placement->OnBannerAdLoaded(
        [self, q] { QueueStep(q, self, [](BannerAdWrapper& w) { w.LoadedStep(); }); });
    placement->OnBannerAdLoadFailed([self, q](const sdk::ads::LoadAdError* error) {
        QueueStep(q, self, [error = Copy(error)](BannerAdWrapper& w) { w.FailedStep(error); });
    });
}

void BannerAdWrapper::SetVisibility(bool value) {
    if (!initialized) return;
    if (value)
        placement->Show();
    else
        placement->Hide();
    visible = value;
}

void BannerAdWrapper::Load() {
    // A failed banner may be requested again, since FailedStep clears isLoading and isLoaded is
    // still false.
    if (!initialized || isLoaded || isLoading) return;
    isLoading = true;
    placement->LoadAd(sdk::ads::AdRequest{});
}

void BannerAdWrapper::OnAdLoaded() {
    QueueStep(pendingActionQueue, weak_from_this(), [](BannerAdWrapper& w) { w.LoadedStep(); });
}

void BannerAdWrapper::OnAdFailedToLoad(const sdk::ads::LoadAdError* error) {
    QueueStep(pendingActionQueue, weak_from_this(),
              [error = Copy(error)](BannerAdWrapper& w) { w.FailedStep(error); });
}

void BannerAdWrapper::LoadedStep() {
    isLoading = false;
    isLoaded = true;
    if (LoadSuccessEvent.HasSubscribers()) LoadSuccessEvent.Raise(id_);
}

void BannerAdWrapper::FailedStep(const std::optional<sdk::ads::LoadAdError>& error) {
    isLoading = false;
    if (LoadFailEvent.HasSubscribers()) LoadFailEvent.Raise(id_, LoadFailMessage(error));
}

}  // namespace QEL::Ads::Wrappers
