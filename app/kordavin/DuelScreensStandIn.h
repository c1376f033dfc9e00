#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

struct EnterChampionshipResult;

// The runner's stand-in for the championship and matchmaking screens, until they exist:
// it makes their calls in their order. The championship screen's part draws the map
// (map 0 for the first four rides), asks the backend for the entry and, on success, gives
// the duel its championship and map and joins the match; the matchmaking screen's part
// asks for the opponent's recorded ride once the opponent is announced and accepts the
// match when the answer is in, whatever it was.
class DuelScreensStandIn {
public:
    using Say = std::function<void(const std::string&)>;

    DuelScreensStandIn(int championshipId, Say say);

    // The enter button of the championship's row.
    void EnterChampionship();
    // The entry was refused or failed: the duel does not start.
    bool refused() const { return refused_; }

private:
    int DrawMap() const;
    void OnEntered(const EnterChampionshipResult& result);
    void OnFoundOpponent();

    int championshipId_;
    Say say_;
    bool refused_ = false;
    engine::SubscriptionBag subscriptions_;
};
