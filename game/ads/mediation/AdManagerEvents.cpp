/*
 * Empties an event set one event at a time; the event objects stay in place, so new subscribers
 * can join them afterwards.
 */
#include "game/ads/mediation/AdManagerEvents.h"

namespace QEL::Ads {

// The list is kept by hand: an event added to the struct needs its own line here, or its old
// subscribers stay on after a clear.
void AdManagerEvents::Clear() {
    BannerReceivedEvent.Clear();
    BannerReceiveFailedEvent.Clear();
    BannerClickedEvent.Clear();
    BannerExpandedEvent.Clear();
    BannerCollapsedEvent.Clear();
    InterstitialReceivedEvent.Clear();
    InterstitialReceiveFailedEvent.Clear();
    InterstitialShownEvent.Clear();
    InterstitialClickedEvent.Clear();
    InterstitialDismissedEvent.Clear();
    InterstitialShowFailedEvent.Clear();
    RewardedVideoReceivedEvent.Clear();
    RewardedVideoReceiveFailedEvent.Clear();
    RewardedVideoShownEvent.Clear();
    RewardedVideoFailedToPlayEvent.Clear();
    RewardedVideoReceivedRewardEvent.Clear();
    RewardedVideoReceiveRewardFailedEvent.Clear();
    RewardedVideoDismissedEvent.Clear();
    RewardedVideoLeavingAppEvent.Clear();
    RewardedVideoClickedEvent.Clear();
    NetworkStateChangedEvent.Clear();
    OnApplicationPauseEvent.Clear();
}

}  // namespace QEL::Ads
