/*
 * Links the popup's toggle to a stored preference of opposite sense: the store keeps whether to
 * show the tutorial, while a tick means not to.
 */
#include "game/duel/jumpevent/EventTutorialPopup.h"

#include "engine/ui/Selectable.h"
#include "game/core/data/Prefs.h"

using QEL::Firebase::Prefs;

bool EventTutorialPopup::canShowTutorial() { return Prefs::Get(PrefKeys::JumpEventTutorial); }

void EventTutorialPopup::canShowTutorial(bool value) { Prefs::Set(PrefKeys::JumpEventTutorial.name, value); }

void EventTutorialPopup::Awake() {
    engine::Toggle* toggle = tutorialToggle.Get();
    if (!toggle) return;
    // A stored true leaves the toggle unticked. The listener is added after this, so it hears only
    // later changes.
    toggle->SetIsOnWithoutNotify(!canShowTutorial());
    engine::Handle<EventTutorialPopup> self(this);
    toggleListener_ = toggle->onValueChanged.AddListener(*this, [self](bool ticked) {
        if (auto* popup = self.Get()) popup->OnToggleValueChanged(ticked);
    });
}

void EventTutorialPopup::OnDestroy() {
    if (engine::Toggle* toggle = tutorialToggle.Get()) toggle->onValueChanged.RemoveListener(toggleListener_);
}

// Ticking stores false and unticking stores true, the same inversion as in Awake.
void EventTutorialPopup::OnToggleValueChanged(bool ticked) { canShowTutorial(!ticked); }
