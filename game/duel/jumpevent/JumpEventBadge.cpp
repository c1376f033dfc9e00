/*
 * Keeps the main menu's event badge current. The event's open state is passed on to SetState,
 * while a successful entry and each SetAnim call count the attempts again. A click opens the
 * event's screen. The static events are subscribed in Awake and the button in Start, and OnDestroy
 * releases both.
 */
#include "game/duel/jumpevent/JumpEventBadge.h"

#include "engine/ui/Selectable.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpEventAttempts.h"
#include "game/menus/framework/UiManager.h"

void JumpEventBadge::Awake() {
    MainMenuBadge::Awake();
    // Gives the label its first text, since the subscriptions below act only on later events.
    OnUpdateRemainingJumps();
    engine::Handle<JumpEventBadge> self(this);
    subscriptions_ += EventLongestJumpController::OnSetEventState.Subscribe(*this, [self](bool open) {
        if (auto* badge = self.Get()) badge->SetState(open);
    });
    subscriptions_ += FbClientActions::OnEnterJumpEventSuccess.Subscribe(*this, [self] {
        if (auto* badge = self.Get()) badge->OnUpdateRemainingJumps();
    });
}

void JumpEventBadge::Start() {
    MainMenuBadge::Start();
    // This callback uses nothing of the badge, so it needs no handle to it, unlike those in Awake.
    if (auto* button = eventBadgeButton.Get())
        clickListener_ = button->onClick.AddListener(*this, [] { UiManager::ShowEventLongestJump(); });
}

void JumpEventBadge::OnDestroy() {
    subscriptions_.Clear();
    if (auto* button = eventBadgeButton.Get()) button->onClick.RemoveListener(clickListener_);
    MainMenuBadge::OnDestroy();
}

void JumpEventBadge::SetAnim(bool value) {
    OnUpdateRemainingJumps();
    MainMenuBadge::SetAnim(value);
}

void JumpEventBadge::OnUpdateRemainingJumps() {
    auto* label = badgeJumpsText.Get();
    if (!label) return;
    const PrefsData* profile = QEL::Firebase::Prefs::data.get();
    // Also covers a missing profile: Total returns 0 for null, so the profile is dereferenced
    // below only when there is one.
    if (JumpEventAttempts::Total(profile) <= 0) {
        label->RefreshExplicit("");
        return;
    }
    const auto text =
        JumpEventAttempts::Remaining(profile->jumpEventFreeAttempts, profile->jumpEventBoughtAttempts);
    label->Refresh(text.id, text.params);
}
