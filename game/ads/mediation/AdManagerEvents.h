#pragma once

#include <string>

#include "engine/core/Event.h"

namespace QEL::Ads {

// The ad manager's events, one set per concrete manager. Any thread may subscribe and
// unsubscribe; they are raised on the main thread. The rewarded events carry the ad unit id
// as the network reports it.
struct AdManagerEvents {
    engine::SyncEvent<> BannerReceivedEvent;
    engine::SyncEvent<> BannerReceiveFailedEvent;
    engine::SyncEvent<> BannerClickedEvent;
    engine::SyncEvent<> BannerExpandedEvent;
    engine::SyncEvent<> BannerCollapsedEvent;
    engine::SyncEvent<> InterstitialReceivedEvent;
    engine::SyncEvent<> InterstitialReceiveFailedEvent;
    engine::SyncEvent<> InterstitialShownEvent;
    engine::SyncEvent<> InterstitialClickedEvent;
    engine::SyncEvent<> InterstitialDismissedEvent;
    engine::SyncEvent<> InterstitialShowFailedEvent;
    engine::SyncEvent<const std::string&> RewardedVideoReceivedEvent;
    engine::SyncEvent<const std::string&> RewardedVideoReceiveFailedEvent;
    engine::SyncEvent<const std::string&> RewardedVideoShownEvent;
    engine::SyncEvent<const std::string&> RewardedVideoFailedToPlayEvent;
    engine::SyncEvent<const std::string&> RewardedVideoReceivedRewardEvent;
    engine::SyncEvent<const std::string&> RewardedVideoReceiveRewardFailedEvent;
    engine::SyncEvent<const std::string&> RewardedVideoDismissedEvent;
    engine::SyncEvent<const std::string&> RewardedVideoLeavingAppEvent;
    engine::SyncEvent<const std::string&> RewardedVideoClickedEvent;
    engine::SyncEvent<bool> NetworkStateChangedEvent;
    engine::SyncEvent<bool> OnApplicationPauseEvent;

    // Drops every subscriber (a new engine starts without any).
    void Clear();
};

}  // namespace QEL::Ads
