#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class LootboxCrate;

// Decides where a crate newly placed in a slot lands: on top of its partner when the partner
// holds a crate on the floor, otherwise on the floor.
class CratesDropController : public engine::Behaviour {
public:
    // ---- set in the scene recipe: the shelf's crate slots
    std::vector<engine::Handle<LootboxCrate>> crates;

    // Places a crate in the slot `lootboxIndex`; a slot the shelf does not hold is logged and
    // left alone.
    void AddCrate(int lootboxIndex, bool activationOnStart);
};
