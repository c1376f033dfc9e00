#pragma once

// The downloadable content: the game's balance data as the backend sends it. Member names
// are the JSON keys. The document is read with the object mapper, so a section the
// document lacks stays absent (and the content then reads as not valid).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/data/LootboxData.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Records.h"
#include "game/core/data/tables/TableEnums.h"

// Rarity and unlock championship of every part of one type.
struct PartRarity {
    std::string partType;              // a PartType name
    std::vector<std::int32_t> rarity;  // the Rarity number of each part id
    // Per part id, the championship that unlocks it; its length is the number of parts.
    std::vector<std::int32_t> championshipToUnlock;

    // `partType` read ignoring case on first use (a name of no type reads as frame).
    PartType partTypeEnum() const;

    mutable std::optional<PartType> partTypeEnum_;  // derived, not in the JSON
};
ENGINE_JSON_FIELDS(PartRarity, partType, rarity, championshipToUnlock)

struct PartsRarity {
    std::vector<PartRarity> partsRarity;
};
ENGINE_JSON_FIELDS(PartsRarity, partsRarity)

// Cards and soft currency needed to upgrade from each level, for one rarity.
struct CardUpgrade {
    std::string type;  // a Rarity name: "stock", "common", "rare", "epic"
    std::vector<std::int32_t> cardsNeeded;
    std::vector<std::int32_t> softNeeded;

    // `type` read ignoring case on first use (a name of no rarity reads as stock).
    Rarity rarity() const;

    mutable std::optional<Rarity> rarity_;  // derived, not in the JSON
};
ENGINE_JSON_FIELDS(CardUpgrade, type, cardsNeeded, softNeeded)

struct CardsUpgrade {
    std::vector<CardUpgrade> cardsNeeded;

    // 1 for stock; otherwise the number of levels in the first table of that rarity, or
    // 1 when the content has no table for it.
    int GetMaxLevel(Rarity rarity) const;
};
ENGINE_JSON_FIELDS(CardsUpgrade, cardsNeeded)

struct LootboxesData {
    float hardPerMinute{};  // hard currency per remaining minute to finish an opening at once
    std::int32_t maxLootboxes{};
    std::vector<LootboxData> lootboxes;
};
ENGINE_JSON_FIELDS(LootboxesData, hardPerMinute, maxLootboxes, lootboxes)

struct GameVersion {
    std::string gameVersion;
};
ENGINE_JSON_FIELDS(GameVersion, gameVersion)

struct PartStats {
    std::vector<std::int32_t> bonusTo;
    std::vector<std::vector<std::int32_t>> bonuses;
};
ENGINE_JSON_FIELDS(PartStats, bonusTo, bonuses)

struct PartBonus {
    std::string partType;
    std::vector<PartStats> stats;

    PartType partTypeEnum() const;

    mutable std::optional<PartType> partTypeEnum_;  // derived, not in the JSON
};
ENGINE_JSON_FIELDS(PartBonus, partType, stats)

struct PartsBonuses {
    std::vector<PartBonus> partsBonuses;
};
ENGINE_JSON_FIELDS(PartsBonuses, partsBonuses)

// The map ids of one championship.
struct TrackId {
    std::vector<std::int32_t> tracksID;
};
ENGINE_JSON_FIELDS(TrackId, tracksID)

// Per-championship tables, indexed by championship (0-based).
struct ChampionshipData {
    std::vector<std::int32_t> championshipID;
    std::vector<std::int32_t> betValue;  // entry fee in soft currency
    std::vector<std::int32_t> softWin;
    std::vector<std::int32_t> rankPointsWin;
    std::vector<std::int32_t> rankPointsLose;
    std::vector<std::int32_t> rankPointsUnlock;  // rank points that unlock the championship
    std::vector<std::int32_t> rankPointsLimit;
    std::vector<TrackId> tracksID;
};
ENGINE_JSON_FIELDS(ChampionshipData, championshipID, betValue, softWin, rankPointsWin, rankPointsLose,
                   rankPointsUnlock, rankPointsLimit, tracksID)

struct AdRewardsData {
    float lootboxOpeningTimeBonus = 30.0f;  // when the key is missing
};
ENGINE_JSON_FIELDS(AdRewardsData, lootboxOpeningTimeBonus)

// Rewards for the final positions position_min..position_max (1-based, both inclusive).
struct DivisionConfigRewards {
    std::int32_t position_min{};
    std::int32_t position_max{};
    std::vector<Reward> rewards;
};
ENGINE_JSON_FIELDS(DivisionConfigRewards, position_min, position_max, rewards)

struct DivisionConfig {
    std::int32_t players_rank_up{};    // players at the top of a room who move up
    std::int32_t players_rank_down{};  // players at the bottom who move down
    std::vector<DivisionConfigRewards> rewards_positions;
};
ENGINE_JSON_FIELDS(DivisionConfig, players_rank_up, players_rank_down, rewards_positions)

struct DivisionsData {
    std::int32_t max_players_in_room{};
    std::vector<DivisionConfig> divisions;   // indexed by division
    std::vector<std::int32_t> card_bonuses;  // card bonus in percent, per division

    // The rewards for the 0-based `rank` in `division`; none for a division outside the
    // list or a rank outside every range.
    const std::vector<Reward>* GetRewards(int division, int rank) const;
    // The division's card bonus; 0 for a division outside the list.
    int GetDivisionBonus(int division) const;
};
ENGINE_JSON_FIELDS(DivisionsData, max_players_in_room, divisions, card_bonuses)

struct ContentData {
    std::int32_t version{};
    std::shared_ptr<PartsRarity> rarity;
    std::shared_ptr<CardsUpgrade> cards;
    std::shared_ptr<LootboxesData> lootboxes;
    std::shared_ptr<GameVersion> gameVersion;  // carried, not read
    std::shared_ptr<PartsBonuses> partsBonuses;
    std::shared_ptr<ChampionshipData> championshipData;
    std::shared_ptr<AdRewardsData> adRewardsData;
    std::shared_ptr<DivisionsData> divisionsData;
};
ENGINE_JSON_FIELDS(ContentData, version, rarity, cards, lootboxes, gameVersion, partsBonuses,
                   championshipData, adRewardsData, divisionsData)
