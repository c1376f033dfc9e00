/*
 * Plays the store's review flow from scripted steps and state shared by all clients. A request
 * ends with a numbered handle or an error; a launch ends at once when refused or when no sheet is
 * due, and otherwise opens the sheet, takes the focus and schedules a second step that undoes
 * both. Nothing here locks, so the calls and the pump's callbacks must share one thread.
 */
#include "sdk/review/ReviewManager.h"

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"

namespace sdk::review {

namespace {

struct State {
    ScriptedOperation request;
    ScriptedOperation launch;
    bool showsSheet = true;
    int launchCalls = 0;
    int sheetsShown = 0;
    int nextId = 1;
    bool sheetOpen = false;
};

State& S() {
    // Built on first use, so it exists whichever static initializer asks for it first.
    static State state;
    return state;
}

// Resets field by field: a new member of State needs its own line here, or it carries over into
// the next run.
const bool kReset = engine::RegisterStaticReset([] {
    S().request.Reset();
    S().launch.Reset();
    S().showsSheet = true;
    S().launchCalls = 0;
    S().sheetsShown = 0;
    S().nextId = 1;
    S().sheetOpen = false;
});

void SendFocus(bool focused) {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->SendApplicationFocus(focused);
}

}  // namespace

ReviewOperation<ReviewInfo> ReviewManager::RequestReviewFlow() {
    (void)kReset;
    ReviewOperation<ReviewInfo> op;
    const ScriptStep step = S().request.Next();
    StandInPump::Schedule(step, [outcome = op.outcome(), result = step.result] {
        // Only a granted request uses up a number, so the first handle of a run is 1.
        if (result == ScriptedResult::Succeed)
            outcome->result = ReviewInfo{S().nextId++};
        else
            outcome->error = "Review request failed";
        outcome->done = true;
    });
    return op;
}

ReviewOperation<NoResult> ReviewManager::LaunchReviewFlow(const std::optional<ReviewInfo>& info) {
    ReviewOperation<NoResult> op;
    ++S().launchCalls;
    const ScriptStep step = S().launch.Next();
    // A missing handle refuses the launch even when the script says Succeed. The handle's id is
    // not compared with those given out.
    const bool refused = step.result != ScriptedResult::Succeed || !info;
    StandInPump::Schedule(step, [outcome = op.outcome(), refused] {
        if (refused) {
            outcome->error = "Review launch failed";
            outcome->done = true;
            return;
        }
        // Read when the step runs, so a SetShowsSheet made after the launch call still counts.
        if (!S().showsSheet) {
            outcome->done = true;
            return;
        }
        // The sheet covers the game: the game loses the focus until the player closes it,
        // which here is one frame later.
        ++S().sheetsShown;
        // Set before the focus event, so a focus handler already sees the sheet as open.
        S().sheetOpen = true;
        SendFocus(false);
        StandInPump::Schedule(ScriptStep::Succeed(), [outcome] {
            S().sheetOpen = false;
            // The focus returns before the operation reads as done.
            SendFocus(true);
            outcome->done = true;
        });
    });
    return op;
}

ScriptedOperation& ReviewManager::request() { return S().request; }
ScriptedOperation& ReviewManager::launch() { return S().launch; }
void ReviewManager::SetShowsSheet(bool shows) { S().showsSheet = shows; }
int ReviewManager::requestCalls() { return S().request.calls(); }
int ReviewManager::launchCalls() { return S().launchCalls; }
int ReviewManager::sheetsShown() { return S().sheetsShown; }
bool ReviewManager::sheetOpen() { return S().sheetOpen; }

}  // namespace sdk::review
