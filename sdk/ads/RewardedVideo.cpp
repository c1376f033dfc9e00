/*
 * Keeps the loaded unit ids, the call counts and the scripted behaviour behind one mutex. Load and
 * Show read the script at once and leave the rest to a job on the main-thread dispatcher.
 * Callbacks run with the mutex released, so they may load or show again.
 */
#include "sdk/ads/RewardedVideo.h"

#include <memory>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StaticReset.h"

namespace sdk::ads {

namespace {
std::unique_ptr<RewardedVideo>& Slot() {
    static std::unique_ptr<RewardedVideo> instance;
    return instance;
}
// Drops the instance at a reset; the next Instance() builds one with the default script, zero
// counts and nothing loaded. A reference taken earlier must not be kept across it.
const bool kReset = engine::RegisterStaticReset([] { Slot().reset(); });
}  // namespace

RewardedVideo& RewardedVideo::Instance() {
    (void)kReset;
    if (!Slot()) Slot() = std::make_unique<RewardedVideo>();
    return *Slot();
}

void RewardedVideo::Load(const std::string& unitId, std::function<void(bool, const std::string&)> done) {
    bool fills;
    {
        std::lock_guard lock(mutex_);
        ++loads_;
        // Read now, so a later SetFill affects only later loads.
        fills = fills_;
    }
    engine::MainThreadDispatcher::Enqueue([this, unitId, fills, done = std::move(done)] {
        if (fills) {
            std::lock_guard lock(mutex_);
            // A set holds each id once: two loads of one unit still allow a single show.
            loaded_.insert(unitId);
        }
        if (done) done(fills, fills ? std::string() : std::string("No fill."));
    });
}

bool RewardedVideo::IsLoaded(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    return loaded_.count(unitId) > 0;
}

void RewardedVideo::Show(const std::string& unitId, RewardedShowCallbacks callbacks) {
    RewardedOutcome outcome;
    bool wasLoaded;
    {
        std::lock_guard lock(mutex_);
        ++shows_;
        outcome = outcome_;
        // The erase both tests and uses up the load, even when the script then makes the show
        // fail.
        wasLoaded = loaded_.erase(unitId) > 0;
    }
    // An unloaded unit fails whatever the script says, though the show has been counted.
    if (!wasLoaded) outcome = RewardedOutcome::ShowFails;
    engine::MainThreadDispatcher::Enqueue([outcome, callbacks = std::move(callbacks)] {
        switch (outcome) {
            case RewardedOutcome::Reward:
                if (callbacks.onReward) callbacks.onReward();
                if (callbacks.onClosed) callbacks.onClosed();
                break;
            case RewardedOutcome::NoReward:
                if (callbacks.onClosed) callbacks.onClosed();
                break;
            case RewardedOutcome::ShowFails:
                if (callbacks.onShowFailed) callbacks.onShowFailed("The ad is not ready to be shown.");
                break;
        }
    });
}

void RewardedVideo::SetFill(bool fills) {
    std::lock_guard lock(mutex_);
    fills_ = fills;
}

void RewardedVideo::SetOutcome(RewardedOutcome outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

int RewardedVideo::loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

int RewardedVideo::shows() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

}  // namespace sdk::ads
