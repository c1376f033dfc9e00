#pragma once

// The part of each type the runner's bike rides: the stock part at level 1, or the best part
// (the highest rarity, then the highest id) at its top level. The profile is changed in
// memory only; nothing reaches the backend.
void EquipParts(bool best);
