#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ads/game/AdSlot.h"

namespace engine {
class Button;
}

// The base of every "watch a video for a reward" button: the buttons show while the reward
// is on offer and take taps while it can be taken and a video of the slot is loaded; a tap
// shows the slot's video through the game's ad manager and, once the network reports the
// reward as earned, the subclass makes its one backend call. The client never grants a
// reward itself.
class RewardedAdBase : public engine::Behaviour {
public:
    // The buttons' state is checked on every frame that is a multiple of this.
    static constexpr int kCheckEveryFrames = 10;

    // ---- set in the scene recipe
    engine::Handle<engine::Button> buttonRewardedVideo;
    // Further buttons that behave exactly like the main one.
    std::vector<engine::Handle<engine::Button>> additionalButtons;
    // The buttons stay visible while no video is loaded (they still take no taps then).
    bool ignoreIsReadyToEnable = false;
    ::AdSlot AdSlot = ::AdSlot::Booster;

    ::AdSlot adSlot() const { return AdSlot; }
    bool isActive() const;
    bool isInteractable() const;

    // The reward step of the subclass, with the ad unit the network paid for.
    virtual void OnReceivedReward(const std::string& adUnitId) = 0;
    // Whether the reward is on offer at all.
    virtual bool EnableCondition() const = 0;
    // Whether the offer can be taken now.
    virtual bool InteractableCondition() const = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The click of every button of the component.
    void OnShowVideo();
    // Shows the slot's video and listens for its outcome.
    void ShowRewardedVideo();
    void ChangeButtonState(bool active);

    void RewardedVideoReceived(const std::string& adUnitId);
    void RewardedVideoReceivedReward(const std::string& adUnitId);
    void RewardedVideoReceiveRewardFailedEvent(const std::string& adUnitId);

private:
    bool VideoReady() const;
    void StopWaitingForOutcome();

    engine::Subscription videoLoaded_;
    engine::SubscriptionBag outcome_;
};
