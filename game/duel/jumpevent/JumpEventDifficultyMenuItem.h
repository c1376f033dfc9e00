#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/services/localization/LocalizedLabels.h"

class EventLongestJumpController;

// One difficulty of the jump event's list; its button opens that difficulty's event menu.
class JumpEventDifficultyMenuItem : public engine::Behaviour {
public:
    // ---- set in the item template
    engine::Handle<EventLongestJumpController> eventLongestJumpController;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> difficultyText;

    // ---- set by Init
    LongestJumpDifficulty difficulty;
    int difficultyId = 0;

    // Shows the difficulty's name and activates the item.
    void Init(const LongestJumpDifficulty& value, int id);
    // The item's button.
    void ShowEventMenu();
};
