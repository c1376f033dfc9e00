#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/ads/mediation/PendingActions.h"
#include "sdk/ads/MobileAds.h"

namespace QEL::Ads::Wrappers {

// One interstitial unit of the network: the ad it holds and its load state. The network's
// answers only queue; the state changes and the events happen on the main thread, in the
// module's drain. Made and held through a shared pointer.
class InterstitialAdWrapper : public std::enable_shared_from_this<InterstitialAdWrapper> {
public:
    engine::Event<const std::string&> AdLoadSuccessEvent;
    engine::Event<const std::string&, const std::string&> AdLoadFailEvent;
    engine::Event<const std::string&> AdWillPlayEvent;
    engine::Event<const std::string&> AdClosedEvent;
    // The held ad has been shown and closed (the module marks it).
    bool wasUsed = false;

    // Once: the unit id and the queue; a later call changes nothing.
    void Create(const std::string& id, std::shared_ptr<PendingActionQueue> pendingActionQueue);
    bool IsInitialized() const { return initialized; }
    bool IsLoading() const { return initialized && isLoading; }
    bool IsLoaded() const { return initialized && placement && !wasUsed; }
    // Releases a used ad, then asks for one unless an ad is held or a request is out.
    void Load();
    // Shows the held ad; whether it opens comes later as the events.
    bool TryShow();
    void Cleanup();
    const std::string& id() const { return id_; }

    // The network's answers, from any thread.
    void OnAdLoadFinished(std::shared_ptr<sdk::ads::InterstitialAd> ad, const sdk::ads::LoadAdError* error);
    void OnAdOpening();
    void OnAdClosed();

private:
    void LoadFinished(std::shared_ptr<sdk::ads::InterstitialAd> ad,
                      const std::optional<sdk::ads::LoadAdError>& error);
    void OnOpenedStep();
    void OnClosedStep();

    std::shared_ptr<sdk::ads::InterstitialAd> placement;
    std::string id_;
    bool initialized = false;
    bool isLoading = false;
    std::shared_ptr<PendingActionQueue> pendingActionQueue;
};

}  // namespace QEL::Ads::Wrappers
