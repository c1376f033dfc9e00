#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/format/DateTime.h"
#include "engine/json/JsonFields.h"
#include "game/core/data/LootboxData.h"
#include "game/core/data/Records.h"
#include "game/core/data/tables/SpecialPacksData.h"
#include "game/core/remote/BotLeagueChance.h"
#include "game/core/remote/SnuaConfig.h"

// The records that remote configuration keys are parsed into. Each key's value is one
// JSON object whose keys are these member names; a missing key leaves a member zero,
// false or empty. Derived values are not JSON keys: they are worked out from a JSON
// member on first read and kept.

// The control scheme chosen by the remote "controls_id".
enum class ControlsType : std::int32_t {
    AutoRideButtonsOnSide = 0,
    AutoRideButtonsOnRight = 1,
    AutoRideButtonsOnLeft = 2,
    ManualRideButtonOnRight = 3,
    ManualRideButtonOnLeft = 4,
    SliderOnRight = 5,
    SliderOnLeft = 6,
    Gyro = 7,
};

enum class BoosterEffectType : std::int32_t {
    Acceleration = 0,
    MaxSpeed = 1,
    Turning = 2,
    Braking = 3,
    SoftForWin = 4
};

// "tutorial_config"
struct TutorialConfig {
    std::int32_t tutorial_version{};
    std::int32_t tutorial_map{};
    bool tutorial_active{};
    std::int32_t AB_test_group_id{};
    LootboxData Lootbox;
};
ENGINE_JSON_FIELDS(TutorialConfig, tutorial_version, tutorial_map, tutorial_active, AB_test_group_id, Lootbox)

// "notifications_config"
struct NotificationsConfig {
    std::int32_t reward_ads_version{};
    bool general_channel_on{};
    bool chests_channel_on{};
    bool events_channel_on{};
    bool divisions_channel_on{};
    bool iaps_channel_on{};
    float notif_absent_delay_hours{};
    float notif_to_open_delay_minutes{};
    float notif_to_unlock_delay_minutes{};
    float notif_divion_finish_time{};
};
ENGINE_JSON_FIELDS(NotificationsConfig, reward_ads_version, general_channel_on, chests_channel_on,
                   events_channel_on, divisions_channel_on, iaps_channel_on, notif_absent_delay_hours,
                   notif_to_open_delay_minutes, notif_to_unlock_delay_minutes, notif_divion_finish_time)

// "daily_rewards" and "ad_streak_config"
struct DailyRewardsConfig {
    std::int32_t daily_rewards_version{};
    bool daily_rewards_active{};
    std::vector<Reward> rewards;
};
ENGINE_JSON_FIELDS(DailyRewardsConfig, daily_rewards_version, daily_rewards_active, rewards)

// "lootbox_open_time": crate opening times in minutes.
struct LootboxOpenTime {
    std::vector<std::int32_t> time;

    // Minutes for the crate definition `lootboxId`: time[lootboxId % 3] (the remainder
    // keeps the sign), 0 when that is outside the list.
    std::int32_t GetTime(std::int32_t lootboxId) const;
};
ENGINE_JSON_FIELDS(LootboxOpenTime, time)

// "controls_config"
struct ControlsConfig {
    std::int32_t controls_id{};
    // An id outside the schemes (the debug panel can store any) reads as scheme 0.
    ControlsType controlsType() const;
};
ENGINE_JSON_FIELDS(ControlsConfig, controls_id)

// "bots_and_matchmaking_config"
struct BotsConfig {
    std::int32_t bots_version{};
    std::int32_t override_slower_ride{};
};
ENGINE_JSON_FIELDS(BotsConfig, bots_version, override_slower_ride)

// "league_config"
struct LeagueConfig {
    std::int32_t maps_version{};
};
ENGINE_JSON_FIELDS(LeagueConfig, maps_version)

// "ab_test_config"
struct AbTestConfig {
    std::int32_t jump_version{};
    std::int32_t camera_version{};
};
ENGINE_JSON_FIELDS(AbTestConfig, jump_version, camera_version)

// "event_longest_jump_config_new"
struct LongestJumpDataConfig {
    std::string start_date;
    std::int32_t ad_attempts_amount{};
    std::int32_t ad_watched_required{};

    // `start_date` read as an invariant date (a text with a zone is turned into local
    // time). A good parse is kept; while the text does not parse the answer is the zero
    // date (0001-01-01 00:00) and the next read tries again.
    engine::DateTime startDateTime() const;

private:
    mutable std::optional<engine::DateTime> startDateTime_;
};
ENGINE_JSON_FIELDS(LongestJumpDataConfig, start_date, ad_attempts_amount, ad_watched_required)

// "event_longest_jump_difficulties"
struct LongestJumpDifficulty {
    std::string difficulty;
    std::int32_t eventVersion{};
    std::vector<std::int32_t> distances;
    std::vector<LootboxData> boxes;
};
ENGINE_JSON_FIELDS(LongestJumpDifficulty, difficulty, eventVersion, distances, boxes)

struct LongestJumpDifficultiesConfig {
    std::int32_t map_id{};
    std::vector<LongestJumpDifficulty> difficulties;
};
ENGINE_JSON_FIELDS(LongestJumpDifficultiesConfig, map_id, difficulties)

// "boosters_config"
struct BotUseChance {
    std::int32_t league{};
    std::vector<std::int32_t> chances;
};
ENGINE_JSON_FIELDS(BotUseChance, league, chances)

struct BoosterEffectData {
    std::vector<float> bonuses;
    std::string effect;
    // `effect` read as a BoosterEffectType ignoring case; a text that names no effect
    // reads as Acceleration.
    BoosterEffectType effectEnum() const;

private:
    mutable std::optional<BoosterEffectType> effectEnum_;
};
ENGINE_JSON_FIELDS(BoosterEffectData, bonuses, effect)

struct BoosterEffectLevel {
    std::int32_t level{};
    std::string effect;
    BoosterEffectType effectEnum() const;

private:
    mutable std::optional<BoosterEffectType> effectEnum_;
};
ENGINE_JSON_FIELDS(BoosterEffectLevel, level, effect)

struct Booster {
    std::string name;
    std::string translationId;
    std::int32_t id{};
    std::vector<BoosterEffectLevel> effects;
    std::vector<std::int32_t> packsCount;
    std::vector<float> packsPrice;
};
ENGINE_JSON_FIELDS(Booster, name, translationId, id, effects, packsCount, packsPrice)

struct BoostersData {
    bool boosters_active{};
    std::int32_t daily_booster_ad_limit{};
    std::vector<std::int32_t> booster_ad_drop_chance;
    std::vector<BotUseChance> bot_booster_usage;
    std::vector<BoosterEffectData> boosterEffects;
    std::vector<Booster> boosters;

    // The bonus `booster` gives for `effect`: the first of its effects that is `effect`,
    // looked up at its level in the first boosterEffects entry of that effect; 0 when
    // nothing matches or the level lies outside the bonuses.
    float GetBonus(const Booster& booster, BoosterEffectType effect) const;
};
ENGINE_JSON_FIELDS(BoostersData, boosters_active, daily_booster_ad_limit, booster_ad_drop_chance,
                   bot_booster_usage, boosterEffects, boosters)

// "bot_league_chances" (BotLeagueChance: `lower`, `higher`)

struct BotsLeagueChances {
    std::vector<BotLeagueChance> bot_league_chances;
};
ENGINE_JSON_FIELDS(BotsLeagueChances, bot_league_chances)

// "divisions_geo_config"
struct DivisionsGeoConfig {
    bool divisions_enabled{};
    std::int32_t divisions_refresh_time{};
    std::int32_t divisions_start_league{};
    bool show_after_win{};
    std::int32_t wins_to_show{};
};
ENGINE_JSON_FIELDS(DivisionsGeoConfig, divisions_enabled, divisions_refresh_time, divisions_start_league,
                   show_after_win, wins_to_show)

// "special_packs_config"
struct SpecialPackRemote {
    std::int32_t id{};
    std::string trigger_type;
    std::vector<SpecialPackTriggerType> triggers;
    std::int32_t league_trigger{};
    bool can_repeat{};
    bool is_active{};
    std::int32_t buy_amount{};
    bool show_at_app_start{};
    std::int32_t show_priority{};
    bool popup_show{};
    float offer_duration{};

    // Replaces `triggers` with the trigger numbers of `trigger_type` (comma-separated).
    // An entry that is empty, not a whole number or no trigger is left out, so one bad
    // entry costs only itself.
    void ParseTriggers();
};
ENGINE_JSON_FIELDS(SpecialPackRemote, id, trigger_type, triggers, league_trigger, can_repeat, is_active,
                   buy_amount, show_at_app_start, show_priority, popup_show, offer_duration)

// The special-pack table that remote packs are handed to, by list index. The menus
// put theirs in place; until then the handing over does nothing.
class SpecialPackTable {
public:
    virtual ~SpecialPackTable() = default;
    virtual void InitRemote(const SpecialPackRemote& remote, int index) = 0;
};

struct SpecialPacksConfig {
    std::vector<SpecialPackRemote> special_packs;

    // Parses every pack's triggers and hands it, with its index, to the special-pack table.
    void Init();

    static void SetTable(std::shared_ptr<SpecialPackTable> table);
    static std::shared_ptr<SpecialPackTable> table();
};
ENGINE_JSON_FIELDS(SpecialPacksConfig, special_packs)
