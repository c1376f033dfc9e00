/*
 * Builds the server's configuration from resources, one after another, so that a failure in one
 * does not stop the rest. Most are JSON read by LoadRecord into the record type asked for, while
 * the shop comes through the table loader as a shared pointer. The rating reward is reduced to a
 * single number on the way.
 */
#include "server/ServerConfigs.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "game/core/data/content/TableResources.h"

namespace server {

// The one value of the rater's configuration the server pays out.
struct RaterReward {
    // Kept as text, as the configuration holds it; LoadShipped turns it into a number.
    std::string apprater_reward_hard;
};
ENGINE_JSON_FIELDS(RaterReward, apprater_reward_hard)

namespace {
// Absent text and text that does not parse both end in a default-made record, so callers need no
// error path; only the warning tells the two apart.
template <class Record>
Record LoadRecord(const char* path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogWarning(std::string("[GameServer] no configuration ") + path);
        return Record{};
    }
    auto record = engine::JsonMapper::Deserialize<Record>(*text);
    if (!record) {
        engine::Debug::LogWarning(std::string("[GameServer] the configuration ") + path +
                                  " does not read: " + record.error());
        return Record{};
    }
    return record.take();
}
}  // namespace

ServerConfigs ServerConfigs::LoadShipped() {
    ServerConfigs configs;
    configs.dailyRewards = LoadRecord<DailyRewardsConfig>("RemoteDefaults/daily_rewards");
    configs.adStreak = LoadRecord<DailyRewardsConfig>("RemoteDefaults/ad_streak_config");
    configs.lootboxOpenTime = LoadRecord<LootboxOpenTime>("RemoteDefaults/lootbox_open_time");
    configs.tutorial = LoadRecord<TutorialConfig>("RemoteDefaults/tutorial_config");
    // The record is a temporary: only the parsed number is kept.
    configs.rateRewardHard = engine::NumberParse::FloatOrZero(
        LoadRecord<RaterReward>("RemoteDefaults/app_rater_config").apprater_reward_hard);
    configs.shop = table_resources::LoadTable<IapData>("Data/IapData");
    configs.divisions = LoadRecord<DivisionsGeoConfig>("RemoteDefaults/divisions_geo_config");
    return configs;
}

}  // namespace server
