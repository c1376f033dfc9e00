/*
 * Fills one difficulty entry with its data and passes that data to the controller when the button
 * is pressed, so Init has to run before ShowEventMenu has a real difficulty to pass.
 */
#include "game/duel/jumpevent/JumpEventDifficultyMenuItem.h"

#include "engine/core/GameObject.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"

void JumpEventDifficultyMenuItem::Init(const LongestJumpDifficulty& value, int id) {
    difficulty = value;
    difficultyId = id;
    if (auto* label = difficultyText.Get()) label->Refresh(DifficultyTextId(difficulty.difficulty));
    gameObject().SetActive(true);
}

void JumpEventDifficultyMenuItem::ShowEventMenu() {
    if (auto* controller = eventLongestJumpController.Get())
        controller->ShowEventMenu(difficulty, difficultyId);
}
