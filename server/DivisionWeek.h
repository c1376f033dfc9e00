#pragma once

// The divisions' week on the server: a room of the player and bots in the player's division
// from Monday 00:00 UTC to the next, ranked by the soft won in it; at the week's end the top
// of the room goes up one division, the bottom down one, and each place is paid by the
// bracket of the division the week was played in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/format/DateTime.h"
#include "engine/json/JsonFields.h"
#include "game/core/data/Records.h"
#include "game/core/data/content/ContentData.h"
#include "server/ServerRandom.h"

namespace server::divisions {

inline constexpr std::int64_t kWeekTicks = 7 * engine::TimeSpan::TicksPerDay;
// Riders of the global list besides the player.
inline constexpr int kGlobalRiders = 1000;

// A bot of a room: its whole week's soft, drawn once when the room is made.
struct RoomBot {
    std::string id;
    std::string name;
    float total{};
};
ENGINE_JSON_FIELDS(RoomBot, id, name, total)

// What the server keeps of the divisions beside the profile, which carries the player's
// division and the finished week's result.
struct DivisionState {
    // The player's room this week; -1 while none.
    std::int32_t roomId = -1;
    // Monday 00:00 UTC of the room's week (UTC ticks).
    std::int64_t weekStart{};
    // The division the room plays in.
    std::int32_t roomDivision{};
    std::vector<RoomBot> bots;
    // The soft the player's duels paid in the room's week.
    float playerSoft{};
    // The player as the room knows them: the caller who joined, and the name sent.
    std::string playerId;
    std::string playerName;
    std::int32_t nextRoomId = 1;
    // The week of the last room closed (UTC ticks of its Monday); 0 while none.
    std::int64_t lastClosedWeek{};
    // The global list's riders are made from this, once; 0 until then.
    std::int64_t ridersSeed{};
};
ENGINE_JSON_FIELDS(DivisionState, roomId, weekStart, roomDivision, bots, playerSoft, playerId, playerName,
                   nextRoomId, lastClosedWeek, ridersSeed)

// Monday 00:00 UTC at or before `nowTicks`.
std::int64_t WeekStartOf(std::int64_t nowTicks);

// The week a new room plays in: this one, or the one after the last closed week when the
// clock has gone back into it (a closed week never opens again).
std::int64_t WeekForNewRoom(const DivisionState& state, std::int64_t nowTicks);

// The room's week is over at `nowTicks`.
bool WeekEnded(const DivisionState& state, std::int64_t nowTicks);

// The part of the room's week gone at `nowTicks`, 0..1.
double WeekPartGone(const DivisionState& state, std::int64_t nowTicks);

// A room of `size - 1` bots for `division`: ids "bot-<room>-<n>", names from the server's
// list, each week's total drawn in the division's band.
std::vector<RoomBot> MakeBots(std::int32_t roomId, std::int32_t division, std::int32_t size,
                              ServerRandom& random);

// The room at `nowTicks`, ranked (soft, highest first, then id) with `rank` its place from 0:
// the bots' totals times the part of the week gone, the player's soft as it stands.
std::vector<DivisionPlayer> RoomAt(const DivisionState& state, const DivisionPlayer& player,
                                   std::int64_t nowTicks);

// Sorts by soft, highest first, then by id, and numbers the places from 0.
void RankPlayers(std::vector<DivisionPlayer>& players);

// The end of a week for the player at `position` of a room of `roomSize`.
struct WeekResult {
    std::int32_t promotion{};
    std::int32_t newDivision{};
    std::vector<Reward> rewards;
};
WeekResult EndOfWeek(std::int32_t division, std::int32_t position, std::int32_t roomSize,
                     const DivisionsData& config);

// The global list: the `kGlobalRiders` riders made from `seed` with rank points in
// 0..`maxRankPoints`, and the player.
std::vector<DivisionPlayer> MakeRiders(std::int64_t seed, std::int32_t maxRankPoints);

// What the list sends of the ranked riders (`ranked` sorted, the player's id `playerId`):
// the first 10, then down to two below the player; for a player below place 13, the first
// 10, a gap entry (id "empty", soft the places skipped) and two places either side.
std::vector<DivisionPlayer> GlobalListAround(const std::vector<DivisionPlayer>& ranked,
                                             const std::string& playerId);

}  // namespace server::divisions
