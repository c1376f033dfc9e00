/*
 * Plays the unlock animation once per event period by comparing the profile's reset date with a
 * stored one. OnShowed stores the current date, which makes ShowAnimationCondition false until the
 * profile brings a different date; in between, the base just removes the lock while
 * UnlockCondition holds.
 */
#include "game/menus/framework/UnlockEventMenu.h"

#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"

using QEL::Firebase::Prefs;

void UnlockEventMenu::Awake() {
    UnlockAnimationBase::Awake();
    // The current state is copied as well as subscribed to, because the subscription alone would
    // miss a state raised earlier.
    isUnlocked = EventLongestJumpController::isUnlocked;
    eventState_ = EventLongestJumpController::OnSetEventState.Subscribe(
        *this, [this](bool open) { isUnlocked = open; });
}

void UnlockEventMenu::OnDestroy() {
    UnlockAnimationBase::OnDestroy();
    eventState_.Reset();
}

void UnlockEventMenu::OnShowed() {
    if (const auto& data = Prefs::data)
        Prefs::Set(PrefKeys::UnlockEventMenuResetDate.name, data->longestJumpResetDate);
}

// Without a profile there is no period to compare and no tutorial completed: the lock stays.
bool UnlockEventMenu::ShowAnimationCondition() {
    const auto& data = Prefs::data;
    return data && Prefs::Get(PrefKeys::UnlockEventMenuResetDate) != data->longestJumpResetDate;
}

bool UnlockEventMenu::UnlockCondition() {
    const auto& data = Prefs::data;
    return isUnlocked && data && data->mvpTutorialCompleted;
}
