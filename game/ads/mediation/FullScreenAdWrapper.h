#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "game/ads/mediation/PendingActions.h"
#include "sdk/ads/MobileAds.h"

namespace QEL::Ads::Wrappers {

// What the interstitial and the rewarded unit share: one unit id for life, the held ad, its
// load state, and the network's answers turned into actions for the main thread. `Self`
// reacts to the ad's close (ClosedStep); `Ad` is the network's ad type. Held through a shared
// pointer, so that an answer that comes after the wrapper is gone finds nothing to change.
template <class Self, class Ad>
class FullScreenAdWrapper : public std::enable_shared_from_this<Self> {
public:
    engine::Event<const std::string&> AdLoadSuccessEvent;
    engine::Event<const std::string&, const std::string&> AdLoadFailEvent;
    engine::Event<const std::string&> AdWillPlayEvent;

    // Once: the unit id and the queue; a later call changes nothing.
    void Create(const std::string& id, std::shared_ptr<PendingActionQueue> pendingActionQueue) {
        if (initialized) return;
        id_ = id;
        this->pendingActionQueue = std::move(pendingActionQueue);
        initialized = true;
    }
    bool IsInitialized() const { return initialized; }
    bool IsLoading() const { return initialized && isLoading; }
    const std::string& id() const { return id_; }

    // Disconnects from the ad's notifications and has the network destroy it.
    void Cleanup() {
        if (!placement) return;
        placement->OnAdFullScreenContentOpened(nullptr);
        placement->OnAdFullScreenContentClosed(nullptr);
        placement->Destroy();
    }

    // The network's answers, from any thread: each only queues the step that follows.
    void OnAdLoadFinished(std::shared_ptr<Ad> ad, const sdk::ads::LoadAdError* error) {
        QueueLoadFinished(pendingActionQueue, this->weak_from_this(), std::move(ad), error);
    }
    void OnAdOpening() {
        QueueStep(pendingActionQueue, this->weak_from_this(), [](Self& w) { w.OpenedStep(); });
    }
    void OnAdClosed() {
        QueueStep(pendingActionQueue, this->weak_from_this(), [](Self& w) { w.ClosedStep(); });
    }

protected:
    // Asks the network for an ad unless one is held or a request is out.
    void SendLoad() {
        if (!initialized || placement || isLoading) return;
        isLoading = true;
        std::weak_ptr<Self> self = this->weak_from_this();
        auto queue = pendingActionQueue;
        Ad::Load(id_, sdk::ads::AdRequest{},
                 [self, queue](std::shared_ptr<Ad> ad, const sdk::ads::LoadAdError* error) {
                     QueueLoadFinished(queue, self, std::move(ad), error);
                 });
    }

    void OpenedStep() {
        if (AdWillPlayEvent.HasSubscribers()) AdWillPlayEvent.Raise(id_);
    }

    std::shared_ptr<Ad> placement;
    std::string id_;
    bool initialized = false;
    bool isLoading = false;
    std::shared_ptr<PendingActionQueue> pendingActionQueue;

private:
    static void QueueLoadFinished(const std::shared_ptr<PendingActionQueue>& queue, std::weak_ptr<Self> self,
                                  std::shared_ptr<Ad> ad, const sdk::ads::LoadAdError* error) {
        QueueStep(queue, std::move(self),
                  [ad = std::move(ad), error = Copy(error)](Self& w) { w.LoadFinished(ad, error); });
    }

    void LoadFinished(std::shared_ptr<Ad> ad, const std::optional<sdk::ads::LoadAdError>& error) {
        if (!ad || error) {
            if (AdLoadFailEvent.HasSubscribers()) AdLoadFailEvent.Raise(id_, LoadFailMessage(error));
        } else {
            placement = std::move(ad);
            std::weak_ptr<Self> self = this->weak_from_this();
            auto queue = pendingActionQueue;
            placement->OnAdFullScreenContentClosed(
                [self, queue] { QueueStep(queue, self, [](Self& w) { w.ClosedStep(); }); });
            placement->OnAdFullScreenContentOpened(
                [self, queue] { QueueStep(queue, self, [](Self& w) { w.OpenedStep(); }); });
            if (AdLoadSuccessEvent.HasSubscribers()) AdLoadSuccessEvent.Raise(id_);
        }
        isLoading = false;
    }
};

}  // namespace QEL::Ads::Wrappers
