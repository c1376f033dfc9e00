#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Records.h"

// The state of one part type in the profile.
struct BikeParts {
    // Presets of equipped parts the profile knows (0 to 3).
    static constexpr int kPresetCount = 4;

    // The equipped part when there is no per-preset entry for the current preset.
    std::int32_t currentEquipped{};
    // Equipped part per preset; absent until the first per-preset write.
    std::optional<std::vector<std::int32_t>> equippedParts;
    PartType partType{};
    // Cards owned and level, each indexed by part id.
    std::vector<std::int32_t> cardsCount;
    std::vector<std::int32_t> partLevels;

    // The equipped part of the given preset: its entry when there is one, otherwise
    // currentEquipped.
    std::int32_t CurrentEquipped(int preset) const;
    // Sets the equipped part of the given preset. An absent array is first created with one
    // zero entry per preset; a shorter one is grown to reach the preset. A preset outside
    // 0..3 cannot exist, and the write is ignored.
    void SetCurrentEquipped(int preset, std::int32_t partId);

    // The same for the profile's current preset (Prefs::data). Without a profile there is no
    // current preset: the read gives currentEquipped and the write is ignored.
    std::int32_t CurrentEquipped() const;
    void SetCurrentEquipped(std::int32_t partId);
};
ENGINE_JSON_FIELDS(BikeParts, currentEquipped, equippedParts, partType, cardsCount, partLevels)

// The player's profile, as the backend keeps it. Member names are the profile's JSON keys.
struct PrefsData {
    float soft{};
    float hard{};
    // Highest unlocked championship, 0-based.
    std::int32_t maxChampionship{};
    // The championship chosen for the next duel, 0-based.
    std::int32_t currentChampionship{};
    std::int32_t rankPoints{};
    bool mvpTutorialCompleted{};
    bool tutLootboxReceived{};
    std::int32_t currentTutorialStep{};
    // The crate slots; may be absent.
    std::optional<std::vector<Lootbox>> lootboxes;
    bool ratedGame{};
    std::int32_t currentDailyReward{};
    std::vector<std::int32_t> streakAdsWatched;
    std::vector<std::int32_t> streakRewardsClaimed;
    // UTC ticks.
    std::int64_t lastDailyDate{};
    std::int64_t lastAdStreakDate{};
    // Championship entries so far.
    std::int32_t currentRide{};
    // The linked social account's user id; empty when none.
    std::string fbId;
    // One entry per part type.
    std::vector<BikeParts> bikeParts;
    // The selected preset of equipped parts, 0 to 3.
    std::int32_t currentPartsPreset{};
    std::int32_t jumpEventFreeAttempts{};
    std::int32_t jumpEventAdAttemptsReceived{};
    std::int32_t jumpEventAdsWatched{};
    std::int32_t jumpEventBoughtAttempts{};
    // Date text of the jump event's reset.
    std::string longestJumpResetDate;
    // Per jump-event crate index, 1 once received.
    std::vector<std::int32_t> jumpEventBoxesReceived;
    std::int32_t division{};
    // Absent or negative: the player is in no division.
    std::optional<std::int32_t> divisionRoom;
    // Final position in the finished division; negative means none.
    std::int32_t divisionPosition{};
    float divisionSoft{};
    std::int32_t divisionPromotion{};
    std::int32_t divisionIndex{};
    // Rewards of the finished division waiting to be received; may be absent.
    std::optional<std::vector<Reward>> divisionReward;
    // The players of the finished division room; may be absent.
    std::optional<std::vector<DivisionPlayer>> divisionPlayers;
    std::string name;
    bool noAds{};
    // Boosters owned, per booster id.
    std::vector<std::int32_t> boostersCount;
    std::int32_t boostersAdsWatched{};
    std::string boostersAdReset;
    // Carried for the backend, not read here.
    std::map<std::string, std::int32_t> intPrefs;
    std::map<std::string, float> floatPrefs;
    std::map<std::string, std::string> stringPrefs;
    std::map<std::string, bool> boolPrefs;

    // The balances with no decimals, rounded.
    std::string GetSoftString() const;
    std::string GetHardString() const;
    bool IsInDivision() const;
    bool IsDivisionRewardReady() const;
    bool IsDivisionFinished() const;
};
ENGINE_JSON_FIELDS(PrefsData, soft, hard, maxChampionship, currentChampionship, rankPoints,
                   mvpTutorialCompleted, tutLootboxReceived, currentTutorialStep, lootboxes, ratedGame,
                   currentDailyReward, streakAdsWatched, streakRewardsClaimed, lastDailyDate,
                   lastAdStreakDate, currentRide, fbId, bikeParts, currentPartsPreset, jumpEventFreeAttempts,
                   jumpEventAdAttemptsReceived, jumpEventAdsWatched, jumpEventBoughtAttempts,
                   longestJumpResetDate, jumpEventBoxesReceived, division, divisionRoom, divisionPosition,
                   divisionSoft, divisionPromotion, divisionIndex, divisionReward, divisionPlayers, name,
                   noAds, boostersCount, boostersAdsWatched, boostersAdReset, intPrefs, floatPrefs,
                   stringPrefs, boolPrefs)
