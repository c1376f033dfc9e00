// The pool of recorded rides: every upload is kept in its map's table (the newest 20),
// and a ride request gets the map's newest ride that still reads, else the ride shipped
// for the map.
#include <charconv>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "game/core/data/RecordingReader.h"
#include "game/core/data/Records.h"
#include "server/Database.h"
#include "server/GameServer.h"

namespace server {

namespace {
constexpr std::int64_t kMaxRidesPerMap = 20;
// Bounds uploads and ride requests alike, so a table name ends in a number from 0 to 9999.
constexpr std::int32_t kMaxMapId = 9999;
// One counter serves every map, so bot ids rise across maps and the ids inside one map's table can
// have gaps.
constexpr const char* kNextBotIdKey = "nextBotId";

using sdk::backend::LocalAnswer;

std::string Decimal(std::int64_t value) { return engine::NumberFormat::ToString(value); }

// The table of one map. Its name is made from a checked number only.
std::string MapTable(std::int32_t mapId) { return "rides_map_" + Decimal(mapId); }

// Writes mapId only on success. A number with a fraction part such as 12.0 is refused, since JSON
// holds it as a float. The range is checked on 64 bits before narrowing, so a large id cannot wrap
// into the valid range.
bool ValidMap(const nlohmann::json& value, std::int32_t& mapId) {
    if (!value.is_number_integer()) return false;
    const auto id = value.get<std::int64_t>();
    if (id < 0 || id > kMaxMapId) return false;
    mapId = static_cast<std::int32_t>(id);
    return true;
}

// The ride as served for `request`: the requested championship written in, then read as
// the client reads it. None when the reader refuses it.
std::optional<std::string> Served(const std::string& stored, const ChampionshipEnterData& request,
                                  const std::string& what) {
    // With exceptions off, text that does not parse gives a discarded value, which is no object
    // and is skipped below.
    nlohmann::json ride = nlohmann::json::parse(stored, nullptr, false);
    if (!ride.is_object()) {
        engine::Debug::LogWarning("[GameServer] skipped " + what + ": not a JSON object");
        return std::nullopt;
    }
    // The stored ride may come from another championship. A ride uploaded for championship 2 and
    // requested for 5 goes out with 5, and the reader below checks it against that same id.
    ride["championshipId"] = request.championshipId;
    std::string text = ride.dump();
    RecordingReader::Result read =
        RecordingReader::Read(text, RecordingReader::Request{request.championshipId, request.mapId});
    if (!read.ride) {
        engine::Debug::LogWarning("[GameServer] skipped " + what + ": " + read.reason);
        return std::nullopt;
    }
    // The dumped text goes out, not the reader's result: the read serves as the check.
    return text;
}
}  // namespace

LocalAnswer GameServer::AddBotRecording(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    // The size is checked before parsing, so an oversized upload costs no parse.
    if (!payload || payload->size() >= RecordingReader::kMaxTextBytes) {
        engine::Debug::LogWarning("[GameServer] dropped an upload: missing or 8 MB or more");
        return LocalAnswer::Fault("INVALID_ARGUMENT: the recording is missing or too large");
    }
    nlohmann::json ride = nlohmann::json::parse(*payload, nullptr, false);
    std::int32_t mapId = 0;
    // The order matters: contains needs an object, and the index operator would insert a null for
    // a missing key.
    if (!ride.is_object() || !ride.contains("mapId") || !ValidMap(ride["mapId"], mapId)) {
        engine::Debug::LogWarning("[GameServer] dropped an upload: not a recording of a known map");
        return LocalAnswer::Fault("INVALID_ARGUMENT: not a recording");
    }

    // Opened before the profile is read, so the profile, the bot id counter and the new ride
    // belong to one transaction. Each early return below rolls back through the destructor.
    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    auto profile = LoadProfile(error);
    if (!profile) return LocalAnswer::Fault("INTERNAL: the game server's store failed");

    // The uploader's bike as the account holds it, not as the upload says.
    std::vector<std::int32_t> parts, levels;
    for (const BikeParts& part : profile->bikeParts) {
        const std::int32_t equipped = part.CurrentEquipped(profile->currentPartsPreset);
        parts.push_back(equipped);
        // An equipped index outside the levels gives level 0, so both lists keep one entry for
        // each bike part record. With 3 levels held, index 3 is sent as part 3 at level 0.
        const bool known = equipped >= 0 && static_cast<std::size_t>(equipped) < part.partLevels.size();
        levels.push_back(known ? part.partLevels[static_cast<std::size_t>(equipped)] : 0);
    }
    std::int64_t botId = 1;
    if (auto next = db_->Get(kNextBotIdKey)) {
        // Text that is no number leaves botId at 1, and a stored value below 1 is raised to 1.
        std::from_chars(next->data(), next->data() + next->size(), botId);
        if (botId < 1) botId = 1;
    }
    // These three fields replace whatever the upload holds under the same names.
    ride["botId"] = botId;
    ride["currentParts"] = parts;
    ride["partsLevels"] = levels;

    const std::string table = MapTable(mapId);
    // SQLite takes no bound parameter for a table name, so the name is joined into the text. The
    // table must exist before the two statements below are prepared.
    if (!db_->Exec("CREATE TABLE IF NOT EXISTS " + table + " (botId INTEGER PRIMARY KEY, ride TEXT NOT NULL)",
                   error)) {
        return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    }
    Database::Statement insert(*db_, "INSERT INTO " + table + " (botId, ride) VALUES (?1, ?2)");
    insert.Bind(1, botId).Bind(2, ride.dump());
    // Keeps the highest ids rather than a range of ids, because of the gaps. With 21 rows the one
    // with the lowest id goes.
    Database::Statement trim(*db_, "DELETE FROM " + table + " WHERE botId NOT IN (SELECT botId FROM " +
                                       table + " ORDER BY botId DESC LIMIT ?1)");
    trim.Bind(1, kMaxRidesPerMap);
    // The first failure stops the chain, and the open transaction then undoes the insert, the trim
    // and the counter together.
    if (!insert.Run() || !trim.Run() || !db_->Put(kNextBotIdKey, Decimal(botId + 1), error) ||
        !tx.Commit(error)) {
        return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    }
    return LocalAnswer::Reply("ok");
}

LocalAnswer GameServer::GetBotInfo(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    auto parsed = engine::JsonMapper::Deserialize<ChampionshipEnterData>(payload.value_or(std::string()));
    if (!parsed) return LocalAnswer::Fault("INVALID_ARGUMENT: not a ride request");
    const ChampionshipEnterData request = parsed.take();
    // Checked before the table name is built from the id.
    if (request.mapId < 0 || request.mapId > kMaxMapId)
        return LocalAnswer::Fault("NOT_FOUND: no ride for this map");

    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    const std::string table = MapTable(request.mapId);
    // A map without uploads has no table, and a select on it could not be prepared. Here the name
    // is a compared value, so it can be bound.
    Database::Statement exists(*db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    exists.Bind(1, table);
    if (exists.Step()) {
        Database::Statement rows(*db_, "SELECT botId, ride FROM " + table + " ORDER BY botId DESC");
        while (rows.Step()) {
            // Rows come newest first and the first one that reads is served. Refused rows are
            // logged and stay in the table.
            if (auto text = Served(rows.Text(1), request, "stored ride " + Decimal(rows.Int(0)))) {
                tx.Commit(error);
                return LocalAnswer::Reply(std::move(*text));
            }
        }
    }
    // Nothing was written, so this just ends the transaction before the shipped file is looked up.
    tx.Commit(error);
    const std::string shippedPath = "Recordings/map_" + Decimal(request.mapId);
    if (auto shipped = engine::Resources::Exists(shippedPath) ? engine::Resources::LoadText(shippedPath)
                                                              : std::nullopt) {
        // The shipped ride passes the same check and gets the requested championship too.
        if (auto text = Served(*shipped, request, "the shipped ride of map " + Decimal(request.mapId)))
            return LocalAnswer::Reply(std::move(*text));
    }
    return LocalAnswer::Fault("NOT_FOUND: no ride for this map");
}

}  // namespace server
