/*
 * Hands the run to context.rideDuels once the first scene has loaded; a status of 0 completes the
 * item, while any other, or no callback, stops the run.
 */
#include "app/kordavin/DuelItem.h"

bool DuelItem::Advance(RunnerContext& context) {
    if (!context.firstSceneLoaded) return false;
    if (!context.rideDuels) {
        context.say("no duel to ride in this run");
        context.stopped = true;
        return false;
    }
    // Set before riding, so a duel that fails midway is reported as not ended rather than as not
    // run.
    ridden_ = true;
    if (context.rideDuels() == 0) return true;
    context.stopped = true;
    return false;
}

std::string DuelItem::Pending(const RunnerContext& context) const {
    if (!context.firstSceneLoaded) return "--duel did not run: the first scene did not load";
    if (!ridden_) return "--duel did not run: the run ended before its turn";
    return "--duel did not end back in the main menu";
}
