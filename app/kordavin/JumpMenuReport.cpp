/*
 * Turns the live widgets of the event menu into one line of text and changes nothing. Widgets are
 * reached through handles that may be empty, so each is checked, and a missing label reads "?".
 */
#include "app/kordavin/JumpMenuReport.h"

#include "engine/core/GameObject.h"
#include "game/duel/jumpevent/EventLongestJumpMenu.h"
#include "game/duel/jumpevent/JumpCrateReward.h"
#include "game/duel/jumpevent/JumpEventPersonalBest.h"
#include "game/duel/jumpevent/JumpEventPersonalBestUI.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"

namespace {

std::string TextOf(const engine::Handle<QEL::Localization::TMProLocalizedLabel>& label) {
    const auto* live = label.Get();
    return live ? live->text() : std::string("?");
}

// Looks at the button's own switch only, so a hidden parent does not make it count as hidden.
bool Shown(const engine::Handle<engine::Button>& button) {
    const engine::Button* live = button.Get();
    return live && live->gameObject().activeSelf();
}

}  // namespace

std::string DescribeJumpEventMenu(const EventLongestJumpMenu& menu) {
    std::string line = "event menu: " + TextOf(menu.difficultyText);
    if (Shown(menu.buttonEnterEvent)) line += ", attempts: " + TextOf(menu.freeAttemptText);
    if (Shown(menu.buttonBuyOne) || Shown(menu.buttonBuyFew))
        line += ", no attempts left, buy: " + TextOf(menu.buyOneAttemptText) + " | " +
                TextOf(menu.buyFewAttemptsText);
    std::string crates;
    for (const auto& label : menu.crateRewards) {
        const JumpCrateReward* live = label.Get();
        // Collected crates are left out, as are labels hidden by themselves or by a parent.
        if (!live || live->isCollected || !live->gameObject().activeInHierarchy()) continue;
        crates += (crates.empty() ? "" : ", ") + TextOf(live->crateName);
    }
    const JumpEventRewardsMarks* marks = menu.marksController.Get();
    // Without a marks controller the number is 0.
    line += "; crates to win: " + (crates.empty() ? std::string("none") : crates) + " (" +
            std::to_string(marks ? marks->marks.size() : 0) + " marks on the road)";
    const JumpEventPersonalBest* best = menu.personalBestLineController.Get();
    const JumpEventPersonalBestUI* bestUi = best ? best->personalBestUi.Get() : nullptr;
    // A personal best needs the whole chain of objects alive and its label switched on; otherwise
    // the line ends in "no best".
    const bool bestShown = bestUi && bestUi->gameObject().activeSelf();
    line += "; " + (bestShown ? TextOf(bestUi->text) : std::string("no best"));
    return line;
}
