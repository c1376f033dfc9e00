#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace QEL::Ads {

class MockAdSetter;

// The mock module's ad on screen, drawn by the immediate-mode pass over the whole screen.
// A rewarded one is a box with "Success" and "Failure" across its top; an interstitial is one
// button. Pressing closes the ad through the setter and removes its object.
class MockAd : public engine::Behaviour {
public:
    // The style of the mock's controls.
    static constexpr int kFontSize = 30;
    static constexpr const char* kSuccess = "Success";
    static constexpr const char* kFailure = "Failure";

    std::string adId;
    bool isRewarded = false;
    std::weak_ptr<MockAdSetter> setter;

    static std::string RewardedText(const std::string& id) {
        return "This is a rewarded vid\nAd unit: " + id;
    }
    static std::string InterstitialText(const std::string& id) {
        return "This is an interstitial\nAd unit: " + id;
    }

    void OnGUI() override;

private:
    void Close(bool result);
    bool closed_ = false;
};

}  // namespace QEL::Ads
