/*
 * Reloads and shows one interstitial; Load must drop a used ad first, because SendLoad returns
 * early while placement is held.
 */
#include "game/ads/mediation/InterstitialAdWrapper.h"

namespace QEL::Ads::Wrappers {

void InterstitialAdWrapper::Load() {
    if (initialized && wasUsed) {
        Cleanup();
        placement.reset();
        wasUsed = false;
    }
    SendLoad();
}

bool InterstitialAdWrapper::TryShow() {
    if (!initialized || !placement || wasUsed) return false;
    placement->Show();
    return true;
}

}  // namespace QEL::Ads::Wrappers
