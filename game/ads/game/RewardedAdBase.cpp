#include "game/ads/game/RewardedAdBase.h"

#include <optional>
#include <string>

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
    // One outcome per show: a second tap before it comes does not listen twice.
    outcome_.Clear();
    const std::optional<std::string> unit = ads->GetRewardedVideoAdUnitId(static_cast<int>(AdSlot));
    // A show that cannot start (offline, or a slot with no unit) has no outcome to wait for.
    const bool shows = unit && MyAdManager::IsConnected();
    ads->ShowRewardedVideo(static_cast<int>(AdSlot));
    if (!shows) return;
    // Only this show's unit pays this button, and only until the video is gone: a later
    // reward of another slot, or of this one shown elsewhere, must not pay it again.
    engine::Handle<RewardedAdBase> self(this);
    // A network that names no unit reports this show's outcome with an empty id.
    auto ours = [shown = *unit](const std::string& id) { return id == shown || id.empty(); };
    auto& events = MyAdManager::Events();
    outcome_ += events.RewardedVideoReceiveRewardFailedEvent.Subscribe(*this, [self, ours](const std::string& id) {
        if (auto* b = self.Get(); b && ours(id)) b->RewardedVideoReceiveRewardFailedEvent(id);
    });
    outcome_ += events.RewardedVideoReceivedRewardEvent.Subscribe(*this, [self, ours](const std::string& id) {
        if (auto* b = self.Get(); b && ours(id)) b->RewardedVideoReceivedReward(id);
    });
    auto gone = [self, ours](const std::string& id) {
        if (auto* b = self.Get(); b && ours(id)) b->StopWaitingForOutcome();
    };
    outcome_ += events.RewardedVideoDismissedEvent.Subscribe(*this, gone);
    // A failure to play may carry the network's error text for an id; only one video plays
    // at a time, so any failure means this show's outcome will not come.
    outcome_ += events.RewardedVideoFailedToPlayEvent.Subscribe(*this, [self](const std::string&) {
        if (auto* b = self.Get()) b->StopWaitingForOutcome();
    });
}

void RewardedAdBase::StopWaitingForOutcome() { outcome_.Clear(); }

void RewardedAdBase::RewardedVideoReceiveRewardFailedEvent(const std::string&) { StopWaitingForOutcome(); }

void RewardedAdBase::RewardedVideoReceivedReward(const std::string& adUnitId) {
    StopWaitingForOutcome();
    OnReceivedReward(adUnitId);
}
