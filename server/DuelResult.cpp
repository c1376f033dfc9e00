// The duel's result: the championship entered last pays out once, a win with rank points,
// soft and a crate, a loss with rank points taken. A result without an open entry (a single
// ride, or a second result for one duel) pays nothing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/json/JsonFields.h"
#include "game/core/data/Records.h"
#include "game/core/data/content/ContentData.h"
#include "server/CrateSlots.h"
#include "server/Database.h"
#include "server/GameServer.h"

namespace server {

// The server's reading of a reported result: of each rider it needs only the time.
struct ReportedTime {
    std::string score;
};
ENGINE_JSON_FIELDS(ReportedTime, score)
struct ReportedResults {
    std::vector<ReportedTime> players;
};
ENGINE_JSON_FIELDS(ReportedResults, players)

namespace {
constexpr const char* kOpenEntryKey = "openEntry";

sdk::backend::LocalAnswer StoreFailed() {
    return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server's store failed");
}

// A championship row of a content table; 0 where the table is short.
std::int32_t Row(const std::vector<std::int32_t>& table, std::int32_t championshipId) {
    if (championshipId < 0 || static_cast<std::size_t>(championshipId) >= table.size()) return 0;
    return table[static_cast<std::size_t>(championshipId)];
}

// The time of a result entry; an unreadable or non-finite one is slower than any time.
double EntryTime(const ReportedTime& entry) {
    auto time = engine::NumberParse::Float(entry.score);
    if (!time || !std::isfinite(*time)) return std::numeric_limits<double>::infinity();
    return *time;
}

// A win is a first entry with a real time strictly lower than every other entry's.
bool ShowsAWin(const std::vector<ReportedTime>& players) {
    if (players.empty()) return false;
    const double own = EntryTime(players.front());
    if (!std::isfinite(own)) return false;
    return std::all_of(players.begin() + 1, players.end(),
                       [own](const ReportedTime& other) { return own < EntryTime(other); });
}

// The crate a win in `championshipId` earns: the content's highest tier not above the
// championship (the lowest tier for a championship below every tier); none without crates.
std::optional<std::int32_t> CrateFor(const LootboxesData* lootboxes, std::int32_t championshipId) {
    if (!lootboxes || lootboxes->lootboxes.empty()) return std::nullopt;
    const LootboxData* best = nullptr;
    const LootboxData* lowest = &lootboxes->lootboxes.front();
    for (const LootboxData& box : lootboxes->lootboxes) {
        if (box.box_tier < lowest->box_tier) lowest = &box;
        if (box.box_tier <= championshipId && (!best || box.box_tier > best->box_tier)) best = &box;
    }
    return (best ? best : lowest)->Id;
}

}  // namespace

bool GameServer::PutOpenEntry(std::optional<std::int32_t> championshipId, std::string& error) {
    const std::string text = championshipId ? engine::NumberFormat::ToString(*championshipId) : std::string();
    return db_->Put(kOpenEntryKey, text, error);
}

std::optional<std::int32_t> GameServer::OpenEntry() {
    auto text = db_->Get(kOpenEntryKey);
    if (!text || text->empty()) return std::nullopt;
    return engine::NumberParse::Int(*text);
}

sdk::backend::LocalAnswer GameServer::FinishMatch(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    auto results = engine::JsonMapper::Deserialize<ReportedResults>(payload.value_or(std::string()));
    if (!results) return sdk::backend::LocalAnswer::Fault("INVALID_ARGUMENT: not a list of match results");
    // The client decides the outcome; the server at least holds it to its own rule.
    if (!ShowsAWin(results.value().players))
        return sdk::backend::LocalAnswer::Fault("INVALID_ARGUMENT: the results do not show a win");
    return PayDuel(true);
}

sdk::backend::LocalAnswer GameServer::LostMatch(const std::optional<std::string>&) {
    std::lock_guard lock(mutex_);
    return PayDuel(false);
}

sdk::backend::LocalAnswer GameServer::PayDuel(bool won) {
    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return StoreFailed();
    auto profile = LoadProfile(error);
    if (!profile) return StoreFailed();
    // A week that ended before this duel closes first: the soft counts for the new one.
    if (!KeepDivisionWeek(*profile, error)) return StoreFailed();

    MatchReward reward;
    reward.lootbox.lootBoxId = Lootbox::kNoLootboxId;
    const std::optional<std::int32_t> entry = OpenEntry();
    const ChampionshipData* table = content_ ? content_->championshipData.get() : nullptr;
    if (!entry) {
        // A single ride reports a win without ever entering: nothing to pay.
        engine::Debug::LogWarning("[GameServer] a duel result with no championship entry open pays nothing");
    } else if (table && won) {
        const std::int32_t c = *entry;
        reward.rankPointsAdded = Row(table->rankPointsWin, c);
        reward.softAdded = Row(table->softWin, c);
        profile->rankPoints += reward.rankPointsAdded;
        profile->soft += static_cast<float>(reward.softAdded);
        if (!profile->lootboxes) profile->lootboxes.emplace();
        const LootboxesData* lootboxes = content_->lootboxes.get();
        if (auto crate = CrateFor(lootboxes, c)) {
            if (auto slot = FreeSlot(*profile->lootboxes, lootboxes->maxLootboxes)) {
                reward.lootbox = Lootbox{false, *crate, 0, *slot};
                profile->lootboxes->push_back(reward.lootbox);
            } else {
                reward.lootbox.lootBoxId = -1;  // won, but every slot is full
            }
        }
        // Each championship whose rank points are now reached opens, one after the other.
        const auto& unlock = table->rankPointsUnlock;
        while (profile->maxChampionship + 1 >= 0 &&
               static_cast<std::size_t>(profile->maxChampionship + 1) < unlock.size() &&
               profile->rankPoints >= unlock[static_cast<std::size_t>(profile->maxChampionship + 1)]) {
            profile->maxChampionship += 1;
        }
    } else if (table) {
        const std::int32_t before = profile->rankPoints;
        profile->rankPoints = std::max(0, before - Row(table->rankPointsLose, *entry));
        reward.rankPointsAdded = profile->rankPoints - before;
    }
    if (reward.softAdded > 0 && !AddDivisionSoft(static_cast<float>(reward.softAdded), error))
        return StoreFailed();
    reward.currentRankPoints = profile->rankPoints;
    reward.currentSoft = static_cast<std::int32_t>(profile->soft);
    reward.userMaxChampionshop = profile->maxChampionship;
    if (!SaveProfile(*profile, error) || !PutOpenEntry(std::nullopt, error) || !tx.Commit(error))
        return StoreFailed();
    return sdk::backend::LocalAnswer::Reply(engine::JsonUtility::ToJson(reward));
}

}  // namespace server
