#include "game/duel/jumpevent/EventTutorialPopup.h"

#include "game/core/data/Prefs.h"

using QEL::Firebase::Prefs;

bool EventTutorialPopup::canShowTutorial() { return Prefs::Get(PrefKeys::JumpEventTutorial); }

void EventTutorialPopup::canShowTutorial(bool value) { Prefs::Set(PrefKeys::JumpEventTutorial.name, value); }
