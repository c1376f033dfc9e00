#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/duel/match/GameState.h"

class RideDriver;

// A backend call as the local backend logged it: its function and its payload.
struct SeenCall {
    std::string name;
    std::optional<std::string> payload;
};
// The backend calls made since the last time it was asked, oldest first.
using NewBackendCalls = std::function<std::vector<SeenCall>()>;

// What the duel road shows as it happens, one line each: the states, the count, the entry
// ("championship 0: map 0, fee 100"), the opponent's recording, the stakes and the pot, the
// bikes spawned, the countdown overlay, the connection and its popup, the pauses, the backend
// calls by name, the reward, the upload and the interstitial offer. It drives the own bike
// with the runner's hands once that stands on the course.
class DuelWatch {
public:
    using Say = std::function<void(const std::string&)>;

    DuelWatch(NewBackendCalls calls, Say say);

    // A new duel of the run begins (1 for the first).
    void BeginDuel(int number);
    // After each frame.
    void AfterFrame();
    // The hands let go of the bike.
    void Release();

    std::optional<GameState> state() const { return state_; }
    // The own time the results gave, once the player has finished.
    const std::optional<std::string>& ownTime() const { return ownTime_; }
    // The entry was refused or failed.
    bool refused() const { return refused_; }
    // The result call has been answered (reward or failure).
    bool resultAnswered() const { return resultAnswered_; }
    // The upload call made in this duel.
    bool uploaded() const { return uploaded_; }
    // The interstitial offered after the duel is on the screen.
    bool adShowing() const { return adShowing_; }

    // Says `text` after the backend calls made so far.
    void Line(const std::string& text);

private:
    void SayCall(const SeenCall& call);
    void WatchScreens();

    NewBackendCalls calls_;
    Say say_;
    engine::SubscriptionBag subscriptions_;
    int duel_ = 0;
    std::optional<GameState> state_;
    std::optional<std::string> ownTime_;
    bool refused_ = false;
    bool resultAnswered_ = false;
    bool uploaded_ = false;
    bool adShowing_ = false;
    std::optional<int> botId_;
    bool stakesSaid_ = false;
    bool overlayUp_ = false;
    bool lostPopupUp_ = false;
    float timeScale_ = 1.0f;
    std::set<std::string> spawned_;
    engine::Handle<RideDriver> driver_;
};
