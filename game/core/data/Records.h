#pragma once

// Records exchanged with the backend's callable functions that do not carry a profile.
// Member names are the JSON keys, spelled exactly as the backend spells them, in the
// order the backend's schema lists them (the writer keeps that order).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/data/LootboxData.h"
#include "game/core/data/PartType.h"
#include "game/core/remote/BotLeagueChance.h"

// A crate slot of the profile, or the crate won by a duel.
struct Lootbox {
    // In a duel reward: no crate was won.
    static constexpr std::int32_t kNoLootboxId = -99;

    bool isActive{};
    // The crate definition (LootboxData::Id). In a duel reward, kNoLootboxId means no crate
    // was won and any other negative id that one was won while every slot is full.
    std::int32_t lootBoxId{};
    // UTC ticks (100 ns since 0001-01-01) at which the opening ends.
    std::int64_t openDate{};
    std::int32_t lootboxIndex{};
};
ENGINE_JSON_FIELDS(Lootbox, isActive, lootBoxId, openDate, lootboxIndex)

// Reply of the duel result calls.
struct MatchReward {
    Lootbox lootbox;
    std::int32_t currentRankPoints{};
    std::int32_t rankPointsAdded{};
    std::int32_t currentSoft{};
    std::int32_t softAdded{};
    std::int32_t userMaxChampionshop{};  // the backend's spelling
};
ENGINE_JSON_FIELDS(MatchReward, lootbox, currentRankPoints, rankPointsAdded, currentSoft, softAdded,
                   userMaxChampionshop)

// One card of a crate content.
struct CardToAdd {
    std::int32_t partType{};  // a PartType number
    std::int32_t cardId{};    // the part id
    std::int32_t cardsCount{};

    // A new entry for the same card, counting one card whatever the source counted. Kept a
    // named operation rather than the C++ copy constructor, which containers call implicitly.
    static CardToAdd CopyOf(const CardToAdd& card);
    void AddCard();
};
ENGINE_JSON_FIELDS(CardToAdd, partType, cardId, cardsCount)

// The content of an opened crate.
struct LootboxReward {
    std::string box_name;
    float soft{};
    float hard{};
    std::vector<CardToAdd> cardsInLootbox;

    // The crate reveal's copy: one entry per distinct (part type, card id) in order of first
    // appearance, counting the source entries for that card (their own counts are not summed).
    static LootboxReward MergedCopyOf(const LootboxReward& reward);
};
ENGINE_JSON_FIELDS(LootboxReward, box_name, soft, hard, cardsInLootbox)

// Balance reply: purchases with hard currency, ad and rating rewards, booster purchases.
struct Currency {
    float hard{};
    float soft{};
    // The bought jump-event attempts; 0 means unchanged.
    std::int32_t userJumpEventAttempts{};

    std::string GetSoftString() const;
    std::string GetHardString() const;
};
ENGINE_JSON_FIELDS(Currency, hard, soft, userJumpEventAttempts)

// A part reference: the equip request and its reply.
struct BikePart {
    PartType partType{};
    std::int32_t partId{};
};
ENGINE_JSON_FIELDS(BikePart, partType, partId)

// One reward line: daily rewards, the ad streak, division rewards, remote reward lists.
struct Reward {
    // A PartType name (a card), "soft", "hard", or a crate name containing "crate".
    std::string reward_type;
    std::int32_t reward_index{};
    std::int32_t reward_amount{};
    // For a crate, its tier (LootboxData::box_tier).
    std::int32_t lootbox_league{};
    // For a crate granted at once, its content.
    std::optional<LootboxReward> lootboxReward;
};
ENGINE_JSON_FIELDS(Reward, reward_type, reward_index, reward_amount, lootbox_league, lootboxReward)

struct DivisionPlayer {
    std::string name;
    std::string facebookId;
    std::string id;
    // The soft currency counted for the ranking.
    float soft{};
    std::int32_t rank{};
};
ENGINE_JSON_FIELDS(DivisionPlayer, name, facebookId, id, soft, rank)

struct DivisionRoom {
    std::vector<DivisionPlayer> playersInRoom;

    // Sorts the room, most soft currency first, in place and returns the same list.
    std::vector<DivisionPlayer>& GetSortedResult();
    // -1 when a ranks before b (more soft), otherwise 1; never 0.
    static int ResultsComparer(const DivisionPlayer& a, const DivisionPlayer& b);
};
ENGINE_JSON_FIELDS(DivisionRoom, playersInRoom)

// Reply of the global ranks.
struct LeaderboardUsers {
    std::vector<DivisionPlayer> users;
};
ENGINE_JSON_FIELDS(LeaderboardUsers, users)

// Reply of the championship entry request.
struct EnterChampionshipResult {
    bool canEnter{};
    // This duel's own ride is to be recorded and uploaded as a future bot.
    bool record{};
    std::int32_t championshipId{};
    std::int32_t mapId{};
    std::int32_t waitForOpponentTime{};
};
ENGINE_JSON_FIELDS(EnterChampionshipResult, canEnter, record, championshipId, mapId, waitForOpponentTime)

// Requests.

struct ContentVersion {
    std::int32_t mapsVersion{};
    std::int32_t version{};
    bool isLocalValid{};
};
ENGINE_JSON_FIELDS(ContentVersion, mapsVersion, version, isLocalValid)

struct ChampionshipEnterData {
    std::int32_t championshipId{};
    std::int32_t mapId{};
    std::int32_t abTestId{};
    std::int32_t botsVersion{};
    std::int32_t overrideSlowerRide{};
    std::int32_t mapsBackendVersion{};
    BotLeagueChance leagueChance;
};
ENGINE_JSON_FIELDS(ChampionshipEnterData, championshipId, mapId, abTestId, botsVersion, overrideSlowerRide,
                   mapsBackendVersion, leagueChance)

struct TutorialLootboxTime {
    float time{};  // seconds
    std::int32_t lootboxIndex{};
};
ENGINE_JSON_FIELDS(TutorialLootboxTime, time, lootboxIndex)

struct TutorialLootbox {
    LootboxData lootboxData;
    std::int32_t lootboxIndex{};
};
ENGINE_JSON_FIELDS(TutorialLootbox, lootboxData, lootboxIndex)

struct JumpEventData {
    // The encrypted text of the remote jump-event difficulties.
    std::string eventDifficultiesData;
    float distance{};
    std::int32_t difficultyId{};
};
ENGINE_JSON_FIELDS(JumpEventData, eventDifficultiesData, distance, difficultyId)

// Value records of the daily rewards and the ad streak.

struct UserAdStreakData {
    std::vector<std::int32_t> streakAdsWatched;
    std::vector<std::int32_t> streakRewardsClaimed;
    std::int64_t lastAdStreakDate{};
};
ENGINE_JSON_FIELDS(UserAdStreakData, streakAdsWatched, streakRewardsClaimed, lastAdStreakDate)

struct AdStreakRewardData {
    std::int32_t rewardId{};
    std::string adStreakData;
};
ENGINE_JSON_FIELDS(AdStreakRewardData, rewardId, adStreakData)

// Value records of the crate calls.

struct OpenLootboxData {
    std::int32_t lootboxIndex{};
    std::string data;
};
ENGINE_JSON_FIELDS(OpenLootboxData, lootboxIndex, data)

// Value records of the jump event and the boosters.

struct JumpEventWatchAdReturnData {
    std::int32_t watched{};
    std::int32_t attempts{};
    std::int32_t received{};
};
ENGINE_JSON_FIELDS(JumpEventWatchAdReturnData, watched, attempts, received)

struct BoosterAdReturnData {
    std::int32_t boostersAdsWatched{};
    std::string boostersAdReset;
    std::int32_t boosterId{};
    std::vector<std::int32_t> boosters;
};
ENGINE_JSON_FIELDS(BoosterAdReturnData, boostersAdsWatched, boostersAdReset, boosterId, boosters)

struct BoostersReturnData {
    std::vector<std::int32_t> boosters;
    float hard{};
    bool boosterUsed{};
};
ENGINE_JSON_FIELDS(BoostersReturnData, boosters, hard, boosterUsed)

struct BoosterData {
    std::string data;
    std::int32_t boosterId{};
    std::int32_t packId{};
};
ENGINE_JSON_FIELDS(BoosterData, data, boosterId, packId)

// A player's identity on the social network: it links the account to it, travels with
// recorded rides and stands in rank rows. Both texts come from outside and are untrusted.
struct FacebookData {
    // The social network's user id (all digits when well formed).
    std::string id;
    // The user's name, URL-escaped.
    std::string name;

    // The name with its URL escapes undone; escapes that cannot be undone stay as written.
    std::string nameDecoded() const;
};
ENGINE_JSON_FIELDS(FacebookData, id, name)

// The profile of an opponent that has a backend user id of its own.
struct OpponentInfoFirebase {
    std::int32_t rankPoints{};
    std::vector<std::int32_t> currentParts;
    std::vector<std::int32_t> partsLevels;
    FacebookData facebookData;
};
ENGINE_JSON_FIELDS(OpponentInfoFirebase, rankPoints, currentParts, partsLevels, facebookData)

// Records of the backend's schema that the client neither sends nor reads.

struct LootboxAddData {
    std::string userId;
    std::int32_t lootboxId{};
};
ENGINE_JSON_FIELDS(LootboxAddData, userId, lootboxId)

struct UserDivisionData {
    std::string id;
    std::string facebookId;
    std::string name;
    std::int32_t division{};
    float divisionSoft{};
};
ENGINE_JSON_FIELDS(UserDivisionData, id, facebookId, name, division, divisionSoft)

struct LeaderboardUserWithId {
    std::string id;
    std::int32_t points{};
    std::string name;
    std::string facebookId;
};
ENGINE_JSON_FIELDS(LeaderboardUserWithId, id, points, name, facebookId)
