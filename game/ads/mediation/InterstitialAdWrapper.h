#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/ads/mediation/FullScreenAdWrapper.h"

namespace QEL::Ads::Wrappers {

// One interstitial unit of the network. Its state changes and events happen on the main
// thread, in the module's drain.
class InterstitialAdWrapper : public FullScreenAdWrapper<InterstitialAdWrapper, sdk::ads::InterstitialAd> {
public:
    engine::Event<const std::string&> AdClosedEvent;
    // The held ad has been shown and closed (the module marks it).
    bool wasUsed = false;

    bool IsLoaded() const { return initialized && placement && !wasUsed; }
    // Releases a used ad, then asks for one unless an ad is held or a request is out.
    void Load();
    // Shows the held ad; whether it opens comes later as the events.
    bool TryShow();

private:
    friend class FullScreenAdWrapper<InterstitialAdWrapper, sdk::ads::InterstitialAd>;
    void ClosedStep() {
        if (AdClosedEvent.HasSubscribers()) AdClosedEvent.Raise(id_);
    }
};

}  // namespace QEL::Ads::Wrappers
