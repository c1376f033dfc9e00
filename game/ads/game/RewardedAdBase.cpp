#include "game/ads/game/RewardedAdBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "game/ads/game/MyAdManager.h"

bool RewardedAdBase::VideoReady() const {
    MyAdManager* ads = MyAdManager::instance();
    return ads && ads->IsRewardedVideoReady(static_cast<int>(AdSlot));
}

bool RewardedAdBase::isActive() const { return EnableCondition() && (ignoreIsReadyToEnable || VideoReady()); }

bool RewardedAdBase::isInteractable() const { return InteractableCondition() && VideoReady(); }

void RewardedAdBase::Awake() {
    engine::Handle<RewardedAdBase> self(this);
    auto bind = [&](const engine::Handle<engine::Button>& handle) {
        engine::Button* button = handle.Get();
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(*this, [self] {
            if (auto* b = self.Get()) b->OnShowVideo();
        });
    };
    bind(buttonRewardedVideo);
    for (const auto& extra : additionalButtons) bind(extra);
    if (VideoReady()) return;
    ChangeButtonState(false);
    videoLoaded_ =
        MyAdManager::Events().RewardedVideoReceivedEvent.Subscribe(*this, [self](const std::string& id) {
            if (auto* b = self.Get()) b->RewardedVideoReceived(id);
        });
}

void RewardedAdBase::Update() {
    if (engine::Time::frameCount() % kCheckEveryFrames == 0) ChangeButtonState(isActive());
}

void RewardedAdBase::OnDestroy() {
    videoLoaded_ = {};
    outcome_.Clear();
}

void RewardedAdBase::ChangeButtonState(bool active) {
    auto apply = [&](const engine::Handle<engine::Button>& handle) {
        engine::Button* button = handle.Get();
        if (!button) return;
        if (button->gameObject().activeSelf() != active) button->gameObject().SetActive(active);
        button->SetInteractable(isInteractable());
    };
    apply(buttonRewardedVideo);
    for (const auto& extra : additionalButtons) apply(extra);
}

void RewardedAdBase::RewardedVideoReceived(const std::string&) {
    videoLoaded_ = {};
    // Any slot's video: the next periodic check corrects the state for this slot.
    ChangeButtonState(true);
}

void RewardedAdBase::OnShowVideo() {
    if (!VideoReady()) return;
    ShowRewardedVideo();
}

void RewardedAdBase::ShowRewardedVideo() {
    MyAdManager* ads = MyAdManager::instance();
    if (!ads) return;
    ads->ShowRewardedVideo(static_cast<int>(AdSlot));
    // One outcome per show: a second tap before it comes does not listen twice.
    outcome_.Clear();
    engine::Handle<RewardedAdBase> self(this);
    auto& events = MyAdManager::Events();
    outcome_ += events.RewardedVideoReceiveRewardFailedEvent.Subscribe(*this, [self](const std::string& id) {
        if (auto* b = self.Get()) b->RewardedVideoReceiveRewardFailedEvent(id);
    });
    outcome_ += events.RewardedVideoReceivedRewardEvent.Subscribe(*this, [self](const std::string& id) {
        if (auto* b = self.Get()) b->RewardedVideoReceivedReward(id);
    });
}

void RewardedAdBase::StopWaitingForOutcome() { outcome_.Clear(); }

void RewardedAdBase::RewardedVideoReceiveRewardFailedEvent(const std::string&) { StopWaitingForOutcome(); }

void RewardedAdBase::RewardedVideoReceivedReward(const std::string& adUnitId) {
    StopWaitingForOutcome();
    OnReceivedReward(adUnitId);
}
