#pragma once

#include <string>

#include "app/kordavin/RunnerQueue.h"

// `--duel` and `--duels N` as a queue item: where the first of them stands on the command
// line, once the player is signed in, the run's duels are ridden back to the main menu (the
// run's frames go on inside them), so that `--call BuyBooster:0,0 --duel --call UseBooster:0`
// buys, plays and then uses. A duel that does not end back in the main menu stops the run.
class DuelItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--duel";

    const char* option() const override { return kOption; }
    void Begin(RunnerContext&, bool) override {}
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    bool ridden_ = false;
};
