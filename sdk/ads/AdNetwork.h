#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/auth/Scripted.h"

namespace sdk::ads {

// How a load ends: an ad, no fill (an error with the network's response text), an error
// without a response, or neither an ad nor an error.
enum class LoadOutcome { Fill, NoFill, Error, Nothing };

// When the network answers: `frames` 0 answers inside the call, on the caller's thread;
// n >= 1 at the start of the n-th frame after the call, from the network's own thread.
struct LoadScript {
    LoadOutcome outcome = LoadOutcome::Fill;
    int frames = 1;
};

// What the user does with a shown ad, in frames after the show (as for loads). No close
// frame: the ad never closes; no reward frame: it pays nothing. On the same frame the
// reward comes first unless `closeBeforeReward`. A refused show opens nothing.
struct ShowScript {
    bool refused = false;
    std::optional<int> rewardFrame = 1;
    std::optional<int> closeFrame = 1;
    bool closeBeforeReward = false;

    static ShowScript WatchToEnd(int frames = 1) { return {false, frames, frames, false}; }
    static ShowScript CloseEarly(int frames = 1) { return {false, std::nullopt, frames, false}; }
    static ShowScript Refused() { return {true, std::nullopt, std::nullopt, false}; }
};

// The stand-in ad network of the running engine: its scripts, its call log and its thread.
// By default every load fills on the next frame and the user watches every ad to the end.
// Scripting, calls and the log are main-thread business; answers come from the network's
// thread while the frame waits for them, so a run repeats frame for frame.
class AdNetwork final : public engine::EngineSystem {
public:
    enum class Kind { InterstitialLoad, RewardedLoad, BannerLoad, InterstitialShow, RewardedShow };
    struct Call {
        Kind kind;
        std::string unitId;
    };

    explicit AdNetwork(engine::Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -85; }
    void OnFrameStart() override;

    // The network of the running engine.
    static AdNetwork& Current();

    // ---- scripting: a unit's one-off steps first, in order, then its standing script,
    // then the network's.
    void SetLoad(LoadScript script) { defaultLoad_ = script; }
    void SetLoad(const std::string& unitId, LoadScript script) { units_[unitId].load = script; }
    void PushLoad(const std::string& unitId, LoadScript script) { units_[unitId].loads.push_back(script); }
    void SetShow(ShowScript script) { defaultShow_ = script; }
    void SetShow(const std::string& unitId, ShowScript script) { units_[unitId].show = script; }
    void PushShow(const std::string& unitId, ShowScript script) { units_[unitId].shows.push_back(script); }

    // ---- what the app asked
    const std::vector<Call>& calls() const { return calls_; }
    int Count(Kind kind, const std::string& unitId = {}) const;
    // Raised on the caller's thread for every load and show.
    engine::Event<const Call&>& onCall() { return onCall_; }
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    int initializeCalls() const { return initializeCalls_; }
    std::thread::id threadId() const { return worker_.id(); }
    // Answers not yet given.
    std::size_t PendingCount() const { return pending_.size(); }

    // ---- for the network's ad types
    LoadScript NextLoad(const std::string& unitId);
    // The script the next show of the unit takes; `take` uses it up.
    ShowScript NextShow(const std::string& unitId, bool take);
    void Record(Kind kind, const std::string& unitId);
    // Runs `answer` after `frames` as a script says.
    void Answer(int frames, std::function<void()> answer);
    void SetRequestConfiguration(const RequestConfiguration& configuration) {
        requestConfiguration_ = configuration;
    }
    void CountInitialize() { ++initializeCalls_; }

private:
    struct Unit {
        std::optional<LoadScript> load;
        std::deque<LoadScript> loads;
        std::optional<ShowScript> show;
        std::deque<ShowScript> shows;
    };
    struct Pending {
        int framesLeft;
        std::function<void()> answer;
    };

    LoadScript defaultLoad_;
    ShowScript defaultShow_;
    std::map<std::string, Unit> units_;
    std::vector<Call> calls_;
    engine::Event<const Call&> onCall_;
    RequestConfiguration requestConfiguration_;
    int initializeCalls_ = 0;
    std::deque<Pending> pending_;
    WorkerThread worker_;
};

}  // namespace sdk::ads
