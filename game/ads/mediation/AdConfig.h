#pragma once

#include <string>
#include <vector>

namespace QEL::Ads::Internal {

// The ad configuration document: which network mediates, which versions show no ads, the
// time-outs. Every field at its default is the configuration of a run that has no other.
struct AdConfig {
    std::string id;
    std::string remoteConfigUrl;
    // "admob", "heyzap" or "ironsource", in any case; anything else means the first network.
    std::string mediationSwitch;
    std::vector<int> appVersionNoAds;
    std::string maxAdContentRating;
    int remoteTimeout = 5;
    // Seconds allowed for the first interstitial to be cached.
    int snrTimeout = 5;
    int snrIngameTimeout = 5;
    int snrRewardedTimeout = 5;
    // Seconds allowed for game-supplied counter storage to become ready.
    int customPrefsTimeout = 60;
};

}  // namespace QEL::Ads::Internal
