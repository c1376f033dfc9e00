#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/config/PresentationAssets.h"

struct ChampionshipData;

// The downloadable content's per-championship tables, read by championship id. The tables
// come from outside and may be shorter than the list of championships: every lookup is
// bound-checked and gives none (or an empty list) for a missing entry.
class ChampionshipTables {
public:
    ChampionshipTables() = delete;

    // The content's tables; null without content or without its championship section.
    static const ChampionshipData* Data();
    // The number of championships (the length of `championshipID`); 0 without tables.
    static int Count();

    static std::optional<int> Fee(int id);
    static std::optional<int> SoftWin(int id);
    static std::optional<int> RankPointsWin(int id);
    static std::optional<int> RankPointsLose(int id);
    static std::optional<int> RankPointsUnlock(int id);
    static std::optional<int> RankPointsLimit(int id);
    // The fee of the championship the duel entered (the profile's currentChampionship);
    // 0, logged, when the profile or the table has none.
    static int CurrentFee();
    // The championship's map ids; empty when the table has no entry for it.
    static std::vector<std::int32_t> Tracks(int id);

    // Entry `index` of a table, none outside it.
    static std::optional<int> At(const std::vector<std::int32_t>& table, int index);
    // Entry `index` of a sprite list; empty (no sprite) outside it.
    static SpriteName SpriteAt(const std::vector<SpriteName>& sprites, int index);
};
