#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// Where a crate stands in its pair on the shelf: on the floor or stacked on its partner.
enum class CratePosition { Bottom = 0, Top = 1 };

// The crate model of one shelf slot. For now it keeps what placing a crate reads and writes:
// the slot, the partner it shares a place with, whether it holds a crate, and where it stands.
// The models, animations and the button come with the crate shelf.
class LootboxCrate : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    int lootboxIndex = 0;
    // The other crate of its pair.
    engine::Handle<LootboxCrate> nearLootboxCrate;

    // ---- state
    CratePosition cratePosition = CratePosition::Bottom;

    bool IsActive() const { return isActive_; }
    void SetIsActive(bool value) { isActive_ = value; }

    // A crate is placed in the slot, at `position`; with `activationOnStart` it is one the
    // shelf finds when the menu opens rather than one just won.
    void Acitvate(CratePosition position, bool activationOnStart);

private:
    bool isActive_ = false;
};
