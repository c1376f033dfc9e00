#pragma once

#include "game/core/data/LootboxData.h"
#include "game/menus/framework/MenuBase.h"

// The detail popup of one crate. For now only its read-only preview of a crate type (the
// division screens' and the jump event's crates); the shelf slot's states and buttons come
// with the crate screens.
class LootboxPopup : public MenuBase {
public:
    // The crate shown: the popup's own copy, so that whatever the popup or its caller
    // changes on it never reaches a shared record (the remote configuration's crates).
    LootboxData lootboxData;

    // Takes the crate and shows the popup.
    void ShowPopup(const LootboxData& crate);
    void Refresh(const LootboxData& crate);
};
