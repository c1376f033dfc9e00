/*
 * Answers the app's ad calls from the scripts of the running AdNetwork. Each load and each
 * full-screen show is recorded there, takes its script at the moment of the call, and queues its
 * callbacks with Answer for the scripted frames. Queued answers about an ad or banner hold a
 * shared pointer to it, so it outlives the app's own reference until they have run. Handlers sit
 * behind the object's mutex and are copied out before they run, so a handler may call back into
 * the same object.
 */
#include "sdk/ads/MobileAds.h"

#include <algorithm>
#include <utility>

#include "sdk/ads/AdNetwork.h"

namespace sdk::ads {

namespace {

// The error a failed load reports; none when the network gives no reason.
std::optional<LoadAdError> ErrorOf(LoadOutcome outcome) {
    if (outcome == LoadOutcome::NoFill) return LoadAdError{3, "No fill.", "stand-in response: no fill"};
    if (outcome == LoadOutcome::Error) return LoadAdError{0, "Internal error.", std::nullopt};
    // A fill ends here too, but both callers deal with it first, so none always reaches the app as
    // a failure with a null error.
    return std::nullopt;
}

// Hands `done` the outcome a load script names. Runs where the network answers.
template <class Ad, class Done>
void GiveLoadOutcome(LoadOutcome outcome, const std::string& unitId, const Done& done) {
    if (outcome == LoadOutcome::Fill) {
        done(std::make_shared<Ad>(unitId), nullptr);
        return;
    }
    // The error is a local and the callback gets a pointer into it, so a callback that wants to
    // keep it must copy it.
    const auto error = ErrorOf(outcome);
    done(nullptr, error ? &*error : nullptr);
}

// The script is read when the load is called, not when it is answered, so a script changed in
// between leaves this load's outcome alone. With no callback the load is still recorded and its
// script still taken.
template <class Ad>
void LoadAd(AdNetwork::Kind kind, const std::string& unitId,
            std::function<void(std::shared_ptr<Ad>, const LoadAdError*)> done) {
    AdNetwork& network = AdNetwork::Current();
    network.Record(kind, unitId);
    const LoadScript script = network.NextLoad(unitId);
    network.Answer(script.frames, [outcome = script.outcome, unitId, done = std::move(done)] {
        if (done) GiveLoadOutcome<Ad>(outcome, unitId, done);
    });
}

// The frame on which a show opens: 1, or sooner when the reward or the close is scripted sooner,
// so that the opening does not come after them. Reward at 5 and close at 3 give 1; a close at 0
// gives 0. A negative frame counts as 0.
int Earliest(const ShowScript& script) {
    int first = 1;
    if (script.rewardFrame) first = std::min(first, *script.rewardFrame);
    if (script.closeFrame) first = std::min(first, *script.closeFrame);
    return std::max(first, 0);
}

}  // namespace

// ---- start

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    AdNetwork::Current().SetRequestConfiguration(configuration);
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    return AdNetwork::Current().requestConfiguration();
}

void MobileAds::Initialize(std::function<void()> done) {
    AdNetwork& network = AdNetwork::Current();
    network.CountInitialize();
    network.Answer(1, std::move(done));
}

// ---- full-screen ads

void FullScreenAd::OnAdFullScreenContentOpened(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    opened_ = std::move(handler);
}

void FullScreenAd::OnAdFullScreenContentClosed(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    closed_ = std::move(handler);
}

// Clearing the handlers silences an opening or close that is already queued, because Opened and
// Closed look the handler up only when their moment comes.
void FullScreenAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    opened_ = nullptr;
    closed_ = nullptr;
}

bool FullScreenAd::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

bool FullScreenAd::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

// Test and mark happen under one lock, so of two shows at once only one gets true. Nothing sets
// shown_ back: an ad shows once, and the next show needs a new load.
bool FullScreenAd::BeginShow() {
    std::lock_guard lock(mutex_);
    if (shown_ || destroyed_) return false;
    shown_ = true;
    return true;
}

// The handler is called after the lock is released. The mutex is not recursive, so a handler that
// destroys the ad or replaces a handler would otherwise lock it a second time.
void FullScreenAd::Opened() const {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = opened_;
    }
    if (handler) handler();
}

void FullScreenAd::Closed() const {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = closed_;
    }
    if (handler) handler();
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    LoadAd<InterstitialAd>(AdNetwork::Kind::InterstitialLoad, unitId, std::move(done));
}

void InterstitialAd::Show() {
    AdNetwork& network = AdNetwork::Current();
    network.Record(AdNetwork::Kind::InterstitialShow, unitId());
    const ShowScript script = network.NextShow(unitId(), true);
    // The refusal is tested before BeginShow, so a refused show leaves the ad unshown and it may
    // be tried again. Either way the call has been recorded and its script taken.
    if (script.refused || !BeginShow()) return;
    // Needs an ad owned by a shared_ptr, as the loads make it; on any other, shared_from_this
    // throws std::bad_weak_ptr.
    auto self = shared_from_this();
    network.Answer(Earliest(script), [self] { self->Opened(); });
    // Without a scripted close frame the ad opens and its close is never reported.
    if (script.closeFrame) network.Answer(*script.closeFrame, [self] { self->Closed(); });
}

void RewardedAd::Load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    LoadAd<RewardedAd>(AdNetwork::Kind::RewardedLoad, unitId, std::move(done));
}

bool RewardedAd::CanShowAd() const {
    // A used or destroyed ad is answered without asking the network. Unlike Show, the question is
    // not recorded.
    return !shown() && !destroyed() && !AdNetwork::Current().NextShow(unitId(), false).refused;
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    AdNetwork& network = AdNetwork::Current();
    network.Record(AdNetwork::Kind::RewardedShow, unitId());
    const ShowScript script = network.NextShow(unitId(), true);
    if (script.refused || !BeginShow()) return;
    auto self = shared_from_this();
    network.Answer(Earliest(script), [self] { self->Opened(); });
    // The reward callback travels with the queued answer and not with the ad's handlers, so
    // Destroy does not hold it back.
    auto reward = [onUserEarnedReward = std::move(onUserEarnedReward)] {
        if (onUserEarnedReward) onUserEarnedReward(Reward{"coins", 1.0});
    };
    auto close = [self] { self->Closed(); };
    // The flag changes only which answer is queued first, never the frames. With reward and close
    // both at 5 it decides which of them is handed over first; a missing frame drops that answer
    // alone.
    if (script.closeBeforeReward) {
        if (script.closeFrame) network.Answer(*script.closeFrame, close);
        if (script.rewardFrame) network.Answer(*script.rewardFrame, reward);
    } else {
        if (script.rewardFrame) network.Answer(*script.rewardFrame, reward);
        if (script.closeFrame) network.Answer(*script.closeFrame, close);
    }
}

// ---- banner

void BannerView::OnBannerAdLoaded(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    loaded_ = std::move(handler);
}

void BannerView::OnBannerAdLoadFailed(std::function<void(const LoadAdError*)> handler) {
    std::lock_guard lock(mutex_);
    failed_ = std::move(handler);
}

void BannerView::LoadAd(const AdRequest&) {
    AdNetwork& network = AdNetwork::Current();
    network.Record(AdNetwork::Kind::BannerLoad, unitId_);
    const LoadScript script = network.NextLoad(unitId_);
    auto self = shared_from_this();
    network.Answer(script.frames, [self, outcome = script.outcome] {
        std::function<void()> loaded;
        std::function<void(const LoadAdError*)> failed;
        {
            std::lock_guard lock(self->mutex_);
            // A banner destroyed while its load was under way reports neither success nor failure.
            if (self->destroyed_) return;
            // Both handlers are read at the answer, so one set or replaced after LoadAd is still
            // the one called.
            loaded = self->loaded_;
            failed = self->failed_;
        }
        if (outcome == LoadOutcome::Fill) {
            if (loaded) loaded();
            return;
        }
        if (!failed) return;
        const auto error = ErrorOf(outcome);
        failed(error ? &*error : nullptr);
    });
}

void BannerView::Show() {
    std::lock_guard lock(mutex_);
    visible_ = true;
}

void BannerView::Hide() {
    std::lock_guard lock(mutex_);
    visible_ = false;
}

// Leaves visible_ as it was; only the handlers go, and loads still queued end silently.
void BannerView::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = nullptr;
    failed_ = nullptr;
}

bool BannerView::visible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

}  // namespace sdk::ads
