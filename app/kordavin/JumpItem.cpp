/*
 * Makes a jump attempt an item of the runner's queue. `Advance` returns false while the main menu
 * is not ready, then plays the whole attempt within a single call. The quality option changes the
 * item queued last, so it has to be parsed right after the jump it belongs to.
 */
#include "app/kordavin/JumpItem.h"

#include "app/kordavin/JumpAttempt.h"
#include "engine/core/SceneManager.h"
#include "game/backend/loader/Loader.h"

std::unique_ptr<RunnerItem> JumpItem::Make(std::string_view value, std::string& reason) {
    // A value starting with "--" is taken for the next option. Whether the difficulty exists is
    // found out only when the attempt runs.
    if (value.empty() || value.rfind("--", 0) == 0) {
        reason = "--jump needs a difficulty (easy, medium, hard)";
        return nullptr;
    }
    return std::make_unique<JumpItem>(std::string(value));
}

bool JumpItem::Advance(RunnerContext& context) {
    if (!context.firstSceneLoaded) return false;
    if (Loader::IsLoadingLevel() || !engine::SceneManager::IsLoaded("MainMenu")) return false;
    if (!context.frame) {
        context.say("no frames for the jump event in this run");
        context.stopped = true;
        return false;
    }
    // Set before the attempt, so `Pending` can tell one that never began from one that failed.
    ridden_ = true;
    // The frame just run is counted by the run once this returns: the attempt's count on.
    int& frame = *context.frame;
    ++frame;
    const int status = RunJumpAttempt(context.game, difficulty_, qte, frame, context.lastFrame, context.say);
    // Undoes the count above: entering at 100, the attempt starts from 101, and if it ends at 401
    // the run gets 400 and adds its own one.
    --frame;
    if (status == 0) return true;
    context.stopped = true;
    return false;
}

std::string JumpItem::Pending(const RunnerContext& context) const {
    if (!context.firstSceneLoaded) return "--jump did not run: the first scene did not load";
    if (!ridden_) return "--jump did not run: the run ended before its turn";
    return "--jump did not end back in the main menu";
}

int ParseJumpQteOption(int argc, char** argv, int& i, RunnerQueue& queue, std::string& reason) {
    if (std::string_view(argv[i]) != JumpItem::kQteOption) return 0;
    // A missing value becomes an empty one, which is refused below like any unknown word.
    const std::string_view value = i + 1 < argc ? argv[++i] : "";
    const auto qte = JumpQteFromName(value);
    if (!qte) {
        reason = "--qte takes perfect, sloppy or miss";
        return -1;
    }
    // An empty queue and a last item of another kind both give null here, and so the same message.
    auto* jump = dynamic_cast<JumpItem*>(queue.last());
    if (!jump) {
        reason = "--qte follows the --jump it is for";
        return -1;
    }
    jump->qte = *qte;
    return 1;
}
