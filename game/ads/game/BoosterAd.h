#pragma once

#include <string>

#include "game/ads/game/RewardedAdBase.h"

// The video button of the booster-ad offer: always on offer, taken while booster ads are
// left today. A paid video claims the booster from the backend, which picks it.
class BoosterAd : public RewardedAdBase {
public:
    static constexpr const char* kWatchEventPrefix = "booster_ad_watch_";

    BoosterAd() { AdSlot = ::AdSlot::Booster; }

    void OnReceivedReward(const std::string& adUnitId) override;
    bool EnableCondition() const override { return true; }
    bool InteractableCondition() const override;
};
