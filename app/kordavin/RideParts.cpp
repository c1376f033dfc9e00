/*
 * Sets the equipped part and its stored level for each part type in the shared profile, creating
 * the profile or a type's entry when it is missing.
 */
#include "app/kordavin/RideParts.h"

#include "game/core/config/PlayerParameters.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/tables/PartsData.h"

namespace {

// EquipParts walks from 0 up to crankset, so a part type placed after it in the enum would be left
// alone.
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;

}  // namespace

void EquipParts(bool best) {
    auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) profile = std::make_shared<PrefsData>();
    auto table = PlayerParameters::PartsTable();
    for (int type = 0; type < kPartTypeCount; ++type) {
        int id = 0, level = 1;
        if (best && table) {
            const PartData* top = nullptr;
            for (const auto& row : table->parts) {
                if (row.partType != static_cast<PartType>(type)) continue;
                // Rows as (rarity, id, level): of (2,5,1), (2,5,3) and (2,4,9) the winner is
                // (2,5,3), since the level only breaks a tie on the same id.
                if (!top || row.rarity > top->rarity || (row.rarity == top->rarity && row.id > top->id) ||
                    (row.rarity == top->rarity && row.id == top->id && row.level > top->level))
                    top = &row;
            }
            if (top) {
                id = top->id;
                level = top->level;
            }
        }
        BikeParts* entry = nullptr;
        for (auto& e : profile->bikeParts)
            if (e.partType == static_cast<PartType>(type)) entry = &e;
        if (!entry) {
            profile->bikeParts.push_back({});
            entry = &profile->bikeParts.back();
            entry->partType = static_cast<PartType>(type);
        }
        entry->currentEquipped = id;
        entry->SetCurrentEquipped(id);
        // Levels are indexed by part id: id 5 with two slots grows to six, the new ones at level
        // 1, before slot 5 gets its own.
        if (entry->partLevels.size() <= static_cast<std::size_t>(id))
            entry->partLevels.resize(static_cast<std::size_t>(id) + 1, 1);
        entry->partLevels[static_cast<std::size_t>(id)] = level;
    }
}
