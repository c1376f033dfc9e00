/*
 * Plays one attempt of the jump event from start to end by stepping the engine itself. Time passes
 * only through `Frames`, which counts into the caller's frame counter, so each wait is a condition
 * tested between steps and running out of frames becomes result 3. Control goes from the
 * difficulty lookup through the presses that open its event menu to Enter. From there a
 * `JumpDriver` is called after every step until it reports the main menu, and the event menu is
 * then described once more.
 */
#include "app/kordavin/JumpAttempt.h"

#include "app/kordavin/JumpMenuReport.h"
#include "content/scenes/MainMenuPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFind.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpMenu.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"

namespace {

constexpr const char* kBadge = content::mainmenu::kJumpEventBadge;
constexpr const char* kDifficulties = "JumpEventDifficulties/Panel/Difficulties/Difficulty";
constexpr const char* kEnter = "JumpEventMenu/Panel/EnterButton";
constexpr const char* kCloseMenu = "JumpEventMenu/Panel/CloseButton";
// Frames the menu's marks and labels take to stand on the road once it shows.
constexpr int kSettleFrames = 120;

// The event menu shown now, if any.
EventLongestJumpMenu* ShownEventMenu() {
    // The menu object can exist while its menu is inactive, so finding it is not enough.
    auto* menu = engine::FindObjectOfType<EventLongestJumpMenu>();
    return menu && menu->menuBase && menu->menuBase->isActive() ? menu : nullptr;
}

// Steps the game one frame at a time until `done` or the frames run out.
class Frames {
public:
    Frames(engine::Engine& game, int& frame, int lastFrame)
        : game_(game), frame_(frame), lastFrame_(lastFrame) {}
    bool Until(const std::function<bool()>& done) {
        // The condition comes before the step: one that holds already costs no frame, and the last
        // frame allowed is still followed by a test. With the counter at 99 and a limit of 100,
        // one step runs and `done` is asked once more.
        while (!done()) {
            if (!Step()) return false;
        }
        return true;
    }
    bool Step() {
        if (frame_ >= lastFrame_ || engine::Application::quitRequested()) return false;
        game_.Step();
        ++frame_;
        return true;
    }
    bool Steps(int count) {
        for (int i = 0; i < count; ++i)
            if (!Step()) return false;
        return true;
    }

private:
    engine::Engine& game_;
    // A reference, so the frames used stay counted for the caller on the failing paths too.
    int& frame_;
    int lastFrame_;
};

}  // namespace

int RunJumpAttempt(engine::Engine& game, const std::string& difficulty, JumpQte qte, int& frame,
                   int lastFrame, const std::function<void(const std::string&)>& say, JumpOutcome* outcome) {
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    int id = -1;
    // The position in the config serves as the difficulty's id below: it is compared with
    // `currentDifficultyId` and ends the button's path. If two entries share a name, the later one
    // is taken.
    for (std::size_t i = 0; i < difficulties.size(); ++i)
        if (difficulties[i].difficulty == difficulty) id = static_cast<int>(i);
    if (id < 0) {
        say("jump event: no difficulty '" + difficulty + "'");
        return 3;
    }
    std::string thresholds;
    for (int d : difficulties[static_cast<std::size_t>(id)].distances)
        thresholds += (thresholds.empty() ? "" : ", ") + std::to_string(d);
    say("jump event: " + difficulty + " (crates beyond " + thresholds + " m), " + JumpQteName(qte));

    Frames frames(game, frame, lastFrame);
    auto fail = [&](const std::string& why) {
        say(why);
        return 3;
    };
    if (!frames.Until([] { return UiManager::instance() && EventLongestJumpController::isUnlocked; }))
        return fail("the jump event did not open: no time from the time service");

    // The walk to the difficulty's event menu: the badge and the difficulty, unless the menu
    // of this difficulty shows already (coming back from the attempt before).
    auto& presses = game.GetSystem<engine::ScriptedPresses>();
    EventLongestJumpMenu* shown = ShownEventMenu();
    // A menu showing another difficulty is closed first; with no menu up, the badge is the way in.
    // Either way the difficulty's button is pressed next, so id 2 presses the path ending in
    // "Difficulty2".
    if (!shown || EventLongestJumpController::currentDifficultyId != id) {
        if (shown)
            presses.Add(kCloseMenu);
        else
            presses.Add(kBadge);
        presses.Add(kDifficulties + engine::NumberFormat::ToString(id));
        // Adding only queues the presses; they are made while frames are stepped. The wait fails
        // only at the frame limit or on a quit request, and `lastFailure()` then supplies the
        // reason.
        if (!frames.Until([&] { return presses.done(); }))
            return fail("could not walk to the event menu: " + presses.lastFailure());
        say("pressed the badge and \"" + difficulty + "\"");
    }
    if (!frames.Until([] { return ShownEventMenu() != nullptr; }) || !frames.Steps(kSettleFrames))
        return fail("the event menu did not show");
    say(DescribeJumpEventMenu(*ShownEventMenu()));
    // Having no attempt left counts as a normal end: the result is 0 and `backInMenu` is set,
    // though no ride took place.
    if (EventLongestJumpMenu::TotalAttempts() <= 0) {
        say("no attempt left: the buy buttons show, and nothing sells them without a store");
        if (outcome) outcome->backInMenu = true;
        return 0;
    }

    presses.Add(kEnter);
    if (!frames.Until([&] { return presses.done(); }))
        return fail("could not press Enter: " + presses.lastFailure());
    say("pressed Enter");
    // Built before the ride because its constructor notes the player's currency and cards, against
    // which the reward is worked out later.
    JumpDriver driver(qte, say);
    while (!driver.outcome().backInMenu) {
        if (!frames.Step()) {
            // What was reached so far is handed over even on failure, so the caller can tell how
            // far the ride got.
            if (outcome) *outcome = driver.outcome();
            return fail("the attempt did not come back to the main menu within the frames");
        }
        driver.AfterFrame();
    }
    if (outcome) *outcome = driver.outcome();
    // The driver is satisfied once the main menu scene is loaded; the event menu inside it may
    // need more frames to show.
    if (!frames.Until([] { return ShownEventMenu() != nullptr; }) || !frames.Steps(kSettleFrames))
        return fail("the event menu did not come back after the attempt");
    say("back in the " + DescribeJumpEventMenu(*ShownEventMenu()));
    return 0;
}
