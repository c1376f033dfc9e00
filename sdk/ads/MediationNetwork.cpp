/*
 * Simulates a mediation SDK on top of the scripted ad network. Each load or show is recorded,
 * checked against the ready flags and given a script, and its outcome goes through Deliver to the
 * app's events. Interstitials load on request, while rewarded videos reload themselves, starting
 * with the first Init. A successful show clears its ready flag at once and also reports an
 * impression.
 */
#include "sdk/ads/MediationNetwork.h"

#include <string>
#include <utility>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/format/NumberFormat.h"

namespace sdk::ads {

MediationNetwork& MediationNetwork::Current() {
    return engine::Engine::Current().GetSystem<MediationNetwork>();
}

void MediationNetwork::SetCapped(const std::string& placement, bool capped) {
    if (capped)
        capped_.insert(placement);
    else
        capped_.erase(placement);
}

// Meant for failed outcomes: anything but NoFill becomes the internal error.
MediationError MediationNetwork::LoadError(LoadOutcome outcome) {
    if (outcome == LoadOutcome::NoFill) return {509, "Load Fail - no fill"};
    return {510, "Load Fail - internal error"};
}

// Counts the frames in the ad network, then raises the event directly or through the main-thread
// queue.
void MediationNetwork::Deliver(int frames, std::function<void()> raise) {
    network_.Answer(frames, [this, raise = std::move(raise)]() mutable {
        // Read when the answer falls due, so a change of the flag also affects answers still
        // waiting.
        if (offMainThread_) {
            raise();
            return;
        }
        // The callback is moved out, so each delivery can run only once.
        engine::MainThreadDispatcher::Enqueue(std::move(raise));
    });
}

void MediationNetwork::LogStep(std::string step) {
    // Stored before the event is raised, so a listener finds the step already in the log.
    steps_.push_back(std::move(step));
    onStep_.Raise(steps_.back());
}

void MediationNetwork::SetMetaData(const std::string& key, const std::string& value) {
    metadata_.emplace_back(key, value);
    LogStep("metadata " + key + "=" + value);
}

void MediationNetwork::ValidateIntegration() { LogStep("validate integration"); }

void MediationNetwork::Init(const std::string& appKey) {
    LogStep("init " + appKey);
    // Repeated calls are logged, but the first key stays and the rewarded loading is not started
    // again.
    if (appKey_) return;
    appKey_ = appKey;
    LoadRewarded();
}

void MediationNetwork::SetPaused(bool paused) {
    paused_ = paused;
    LogStep(std::string("pause ") + (paused ? "true" : "false"));
}

// ---- interstitial

void MediationNetwork::LoadInterstitial() {
    AdNetwork& network = network_;
    network.Record(AdNetwork::Kind::InterstitialLoad, kInterstitialUnit);
    // Checked before NextLoad, so a load made before Init uses up no script.
    if (!appKey_) {
        Deliver(1, [this] {
            events_.interstitialLoadFailed.Raise({kNotStartedCode, "Load Fail - not started"});
        });
        return;
    }
    const LoadScript script = network.NextLoad(kInterstitialUnit);
    // The script is used up, yet the app hears neither success nor failure.
    if (script.outcome == LoadOutcome::Nothing) return;
    Deliver(script.frames, [this, outcome = script.outcome] {
        if (outcome == LoadOutcome::Fill) {
            // The flag is set when the answer is delivered, not when the load is asked for, and
            // before the event, so a handler can show the ad at once. A failed load leaves the
            // flag as it was.
            interstitialReady_ = true;
            events_.interstitialReady.Raise();
        } else {
            events_.interstitialLoadFailed.Raise(LoadError(outcome));
        }
    });
}

void MediationNetwork::ShowInterstitial() {
    AdNetwork& network = network_;
    network.Record(AdNetwork::Kind::InterstitialShow, kInterstitialUnit);
    // A show without a ready ad fails one frame later and leaves the unit's show script for the
    // next try.
    if (!interstitialReady_) {
        Deliver(1, [this] {
            events_.interstitialShowFailed.Raise({kNotReadyCode, "Show Fail - no ad ready"});
        });
        return;
    }
    const ShowScript script = network.NextShow(kInterstitialUnit, true);
    // A refusal uses up the script but keeps the ad ready, so a later show can still succeed. The
    // failure is copied now, so later changes to showFailure_ do not reach it.
    if (script.refused) {
        Deliver(1, [this, failure = showFailure_] { events_.interstitialShowFailed.Raise(failure); });
        return;
    }
    interstitialReady_ = false;
    // Queued before the close, so with a close frame of 1 the impression comes first.
    GiveImpression("DefaultInterstitial", "interstitial");
    if (script.closeFrame) Deliver(*script.closeFrame, [this] { events_.interstitialClosed.Raise(); });
}

// ---- rewarded videos

void MediationNetwork::LoadRewarded() {
    // At most one video is loading or waiting to be shown.
    if (rewardedLoading_ || rewardedAvailable_) return;
    // Set before Deliver, since an answer with 0 frames may run inside that call.
    rewardedLoading_ = true;
    AdNetwork& network = network_;
    network.Record(AdNetwork::Kind::RewardedLoad, kRewardedUnit);
    const LoadScript script = network.NextLoad(kRewardedUnit);
    // An outcome other than Fill, Nothing included, waits the fixed retry delay instead of the
    // script's own frames.
    const int frames = script.outcome == LoadOutcome::Fill ? script.frames : kRewardedRetryFrames;
    // A video that does not come is asked for again; the app hears nothing of it.
    Deliver(frames, [this, outcome = script.outcome] {
        // Cleared first, or the retry below would return at the guard.
        rewardedLoading_ = false;
        if (outcome != LoadOutcome::Fill) {
            LoadRewarded();
            return;
        }
        rewardedAvailable_ = true;
        events_.rewardedAvailabilityChanged.Raise(true);
    });
}

void MediationNetwork::ShowRewardedVideo(const std::string& placement) {
    AdNetwork& network = network_;
    network.Record(AdNetwork::Kind::RewardedShow, placement);
    if (!rewardedAvailable_ || IsCapped(placement)) {
        // A cap takes precedence: a capped placement with no video ready reports the cap.
        const MediationError error =
            IsCapped(placement)
                ? MediationError{kCappedCode, "Show Fail - placement " + placement + " is capped"}
                : MediationError{kNotReadyCode, "Show Fail - no ad ready"};
        Deliver(1, [this, error] { events_.rewardedShowFailed.Raise(error); });
        return;
    }
    // The show script is looked up by placement, whereas loads use the rewarded unit.
    const ShowScript script = network.NextShow(placement, true);
    if (script.refused) {
        Deliver(1, [this, failure = showFailure_] { events_.rewardedShowFailed.Raise(failure); });
        return;
    }
    // Cleared at once, so a second show in the same frame fails; the app hears of the change a
    // frame later.
    rewardedAvailable_ = false;
    Deliver(1, [this] { events_.rewardedAvailabilityChanged.Raise(false); });
    GiveImpression(placement, "rewarded_video");
    auto reward = [this, placement] { events_.rewarded.Raise(PlacementInfo{placement, "Reward", 1}); };
    // The next video is requested only after the close handlers have run. A script without a close
    // frame therefore starts no reload.
    auto close = [this] {
        events_.rewardedClosed.Raise();
        LoadRewarded();
    };
    // On the same frame the reward comes first unless the script says otherwise.
    const bool closeFirst =
        script.closeFrame && (!script.rewardFrame || *script.closeFrame < *script.rewardFrame ||
                              (*script.closeFrame == *script.rewardFrame && script.closeBeforeReward));
    // Answers due on one frame keep the order they were queued in, so the order of these calls
    // decides ties. With both on frame 1 and closeBeforeReward false, the reward is queued first;
    // with the close on 2 and the reward on 3, the close is.
    if (closeFirst) {
        Deliver(*script.closeFrame, close);
        if (script.rewardFrame) Deliver(*script.rewardFrame, reward);
    } else {
        if (script.rewardFrame) Deliver(*script.rewardFrame, reward);
        if (script.closeFrame) Deliver(*script.closeFrame, close);
    }
}

// ---- banner

void MediationNetwork::LoadBanner() {
    AdNetwork& network = network_;
    network.Record(AdNetwork::Kind::BannerLoad, kBannerUnit);
    const LoadScript script = network.NextLoad(kBannerUnit);
    // As with interstitials, this outcome uses up the script and raises no event.
    if (script.outcome == LoadOutcome::Nothing) return;
    Deliver(script.frames, [this, outcome = script.outcome] {
        if (outcome == LoadOutcome::Fill) {
            bannerLoaded_ = true;
            events_.bannerLoaded.Raise();
        } else {
            events_.bannerLoadFailed.Raise(LoadError(outcome));
        }
    });
}

void MediationNetwork::DestroyBanner() {
    bannerLoaded_ = false;
    LogStep("destroy banner");
}

// ---- impressions

void MediationNetwork::GiveImpression(const std::string& placement, const std::string& adUnit) {
    const int auction = ++auctions_;
    ImpressionData data;
    // Cycles through 1 to 7: auction 1 gives 2, auction 6 gives 7 and auction 7 gives 1.
    data.instanceId = engine::NumberFormat::ToString(auction % 7 + 1);
    data.instanceName = impressions_.adNetwork + " " + adUnit;
    data.auctionId = "standin-auction-" + engine::NumberFormat::ToString(auction);
    data.adNetwork = impressions_.adNetwork;
    data.placement = placement;
    data.adUnit = adUnit;
    data.revenue = impressions_.revenue;
    // The settings are captured at the show, so later changes do not alter this report.
    Deliver(1, [this, withData = impressions_.withData, data = std::move(data)] {
        // The pointer leads into this callback's own copy, so a listener that keeps the data must
        // copy it.
        events_.impression.Raise(withData ? &data : nullptr);
    });
}

}  // namespace sdk::ads
