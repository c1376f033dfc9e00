#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace sdk::ads {

// What the user does with a rewarded video that shows.
enum class RewardedOutcome {
    // Watches to the end: the reward, then the close.
    Reward,
    // Closes it early: the close without the reward.
    NoReward,
    // The video cannot be shown.
    ShowFails,
};

struct RewardedShowCallbacks {
    std::function<void()> onReward;
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onShowFailed;
};

// Stand-in for the ad network's rewarded videos, by unit id. Loads and shows answer on the
// main thread on a later frame, never inside the call. Tests script whether loads fill and
// what the user does; the default fills every load and watches to the end.
class RewardedVideo {
public:
    // The instance of this run (reset with every engine).
    static RewardedVideo& Instance();

    // `done(true, "")` once loaded, `done(false, error)` when nothing fills.
    void Load(const std::string& unitId, std::function<void(bool loaded, const std::string& error)> done);
    bool IsLoaded(const std::string& unitId) const;
    // Shows a loaded video (it is used up); an unloaded one fails to show.
    void Show(const std::string& unitId, RewardedShowCallbacks callbacks);

    // ---- scripting
    void SetFill(bool fills);
    void SetOutcome(RewardedOutcome outcome);
    int loads() const;
    int shows() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> loaded_;
    bool fills_ = true;
    RewardedOutcome outcome_ = RewardedOutcome::Reward;
    int loads_ = 0;
    int shows_ = 0;
};

}  // namespace sdk::ads
