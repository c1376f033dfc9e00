#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class MenuBase;

// The duel's screens in the main menu. For now it holds the searching-opponent popup that
// the menu controller shows when a duel is joined; the duel screens complete it.
class OnlineGameUIController : public engine::Behaviour {
public:
    engine::Handle<MenuBase> searchingOpponentPopup;

    // The controller created last; none once it is destroyed.
    static OnlineGameUIController* Instance();

    // Shows the matchmaking popup; nothing when the scene has none.
    void ShowSearchingOpponentPopup();

    void Awake() override;
};
