/*
 * Works out rooms, week ends and the global list purely from its arguments: the state, a time in
 * ticks and a random source; storing is left to the caller. A room starts with WeekForNewRoom and
 * MakeBots, is shown by RoomAt for a given moment, and ends when WeekEnded holds, with the
 * player's place from RoomAt passed to EndOfWeek. For the global list, the caller adds the player
 * to MakeRiders' result, sorts it with RankPlayers and only then calls GlobalListAround.
 */
#include "server/DivisionWeek.h"

#include <algorithm>
#include <cstddef>

#include "engine/format/NumberFormat.h"
#include "server/CrateContents.h"
#include "server/DivisionTables.h"
#include "server/JumpEventReset.h"

namespace server::divisions {

namespace {
// Places the global list sends from its top.
constexpr std::size_t kTopPlaces = 10;
// Places either side of the player.
constexpr std::size_t kAround = 2;

// The same name can be drawn twice in one room; entries are told apart by id.
std::string_view DrawName(ServerRandom& random) {
    const auto last = static_cast<std::int32_t>(kRiderNames.size()) - 1;
    return kRiderNames[static_cast<std::size_t>(DrawBetween(random, 0, last))];
}

// Soft first, then id: a strict order, so two runs rank a room alike.
bool RanksBefore(const DivisionPlayer& a, const DivisionPlayer& b) {
    // Ids compare as text, so on equal soft "bot-3-10" ranks before "bot-3-2".
    if (a.soft != b.soft) return a.soft > b.soft;
    return a.id < b.id;
}
}  // namespace

std::int64_t WeekStartOf(std::int64_t nowTicks) {
    // The weekly reset is the same Monday rule as the jump event's.
    return NextJumpEventReset(nowTicks) - kWeekTicks;
}

// With week 5 closed last, a clock in week 4 or 5 gives week 6, and one in week 7 gives week 7.
// The start can therefore lie in the future.
std::int64_t WeekForNewRoom(const DivisionState& state, std::int64_t nowTicks) {
    const std::int64_t week = WeekStartOf(nowTicks);
    if (state.lastClosedWeek != 0 && week <= state.lastClosedWeek) return state.lastClosedWeek + kWeekTicks;
    return week;
}

// The room check matters because weekStart keeps its old value after a close. The first tick of
// the next week already counts as ended.
bool WeekEnded(const DivisionState& state, std::int64_t nowTicks) {
    return state.roomId >= 0 && nowTicks >= state.weekStart + kWeekTicks;
}

// Halfway through the week this is 0.5. The clamp gives 0 for a room whose week has not begun and
// 1 for a late call.
double WeekPartGone(const DivisionState& state, std::int64_t nowTicks) {
    const double part = static_cast<double>(nowTicks - state.weekStart) / static_cast<double>(kWeekTicks);
    return std::clamp(part, 0.0, 1.0);
}

std::vector<RoomBot> MakeBots(std::int32_t roomId, std::int32_t division, std::int32_t size,
                              ServerRandom& random) {
    // Negative divisions are raised to 0 before the cast, which would otherwise turn them into a
    // huge index. Division 7 uses band 3, the last.
    const std::size_t band =
        std::min(static_cast<std::size_t>(std::max(division, 0)), kBotWeekBands.size() - 1);
    std::vector<RoomBot> bots;
    // Counting from 1 leaves one seat for the player.
    for (std::int32_t n = 1; n < size; ++n) {
        RoomBot bot;
        bot.id = "bot-" + engine::NumberFormat::ToString(roomId) + "-" + engine::NumberFormat::ToString(n);
        bot.name = std::string(DrawName(random));
        bot.total = static_cast<float>(DrawBetween(random, kBotWeekBands[band].min, kBotWeekBands[band].max));
        bots.push_back(std::move(bot));
    }
    return bots;
}

void RankPlayers(std::vector<DivisionPlayer>& players) {
    std::stable_sort(players.begin(), players.end(), RanksBefore);
    for (std::size_t i = 0; i < players.size(); ++i) players[i].rank = static_cast<std::int32_t>(i);
}

std::vector<DivisionPlayer> RoomAt(const DivisionState& state, const DivisionPlayer& player,
                                   std::int64_t nowTicks) {
    // One part is used for all bots, while the player's soft is not scaled. Halfway through, a bot
    // with a total of 1501 stands at 750.5 and shows 750.
    const double part = WeekPartGone(state, nowTicks);
    std::vector<DivisionPlayer> room{player};
    for (const RoomBot& bot : state.bots) {
        // Whole soft, as duels pay it.
        const auto shown = static_cast<float>(static_cast<std::int64_t>(bot.total * part));
        room.push_back(DivisionPlayer{bot.name, std::string(), bot.id, shown, 0});
    }
    RankPlayers(room);
    return room;
}

WeekResult EndOfWeek(std::int32_t division, std::int32_t position, std::int32_t roomSize,
                     const DivisionsData& config) {
    WeekResult result;
    result.newDivision = division;
    const auto count = static_cast<std::int32_t>(config.divisions.size());
    // A division outside the content stays as it is, with no move and no rewards.
    if (division < 0 || division >= count) return result;
    const DivisionConfig& rules = config.divisions[static_cast<std::size_t>(division)];
    // Promotion is tested first, so it wins where the zones overlap: in a room of 4 with 3 going
    // up and 2 down, position 2 goes up. In a room of 20 with 5 going down, positions 15 to 19 do.
    if (position < rules.players_rank_up && division + 1 < count) {
        result.promotion = 1;
    } else if (rules.players_rank_down > 0 && position >= roomSize - rules.players_rank_down &&
               division > 0) {
        result.promotion = -1;
    }
    result.newDivision = division + result.promotion;
    // Rewards are looked up for the division played, not the new one.
    if (const std::vector<Reward>* rewards = config.GetRewards(division, position)) result.rewards = *rewards;
    return result;
}

std::vector<DivisionPlayer> MakeRiders(std::int64_t seed, std::int32_t maxRankPoints) {
    ServerRandom random(static_cast<std::uint64_t>(seed));
    std::vector<DivisionPlayer> riders;
    riders.reserve(kGlobalRiders);
    for (int n = 1; n <= kGlobalRiders; ++n) {
        DivisionPlayer rider;
        rider.id = "rider-" + engine::NumberFormat::ToString(n);
        // The name is drawn before the points; changing the order or number of draws would change
        // the riders a stored seed gives.
        rider.name = std::string(DrawName(random));
        rider.soft = static_cast<float>(DrawBetween(random, 0, std::max(0, maxRankPoints)));
        riders.push_back(std::move(rider));
    }
    return riders;
}

std::vector<DivisionPlayer> GlobalListAround(const std::vector<DivisionPlayer>& ranked,
                                             const std::string& playerId) {
    const auto own =
        std::find_if(ranked.begin(), ranked.end(), [&](const DivisionPlayer& p) { return p.id == playerId; });
    // A player who is not in the list is treated as place 0 and gets just the top.
    const std::size_t place = own == ranked.end() ? 0 : static_cast<std::size_t>(own - ranked.begin());
    const std::size_t gapFrom = kTopPlaces + kAround + 1;
    // Below place 13 the two parts touch or overlap, so one run is enough: place 3 sends 10
    // entries, place 12 sends 15.
    if (place < gapFrom) {
        const std::size_t end = std::min(ranked.size(), std::max(kTopPlaces, place + kAround + 1));
        return {ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    std::vector<DivisionPlayer> list(ranked.begin(),
                                     ranked.begin() + static_cast<std::ptrdiff_t>(kTopPlaces));
    const std::size_t from = place - kAround;
    DivisionPlayer gap;
    gap.id = "empty";
    // Place 13 resumes at index 11, so the gap's soft is 1, for the one place skipped.
    gap.soft = static_cast<float>(from - kTopPlaces);
    list.push_back(gap);
    // The end is cut at the list's size: the last of 1001 places gets two neighbours above and
    // none below.
    const std::size_t end = std::min(ranked.size(), place + kAround + 1);
    list.insert(list.end(), ranked.begin() + static_cast<std::ptrdiff_t>(from),
                ranked.begin() + static_cast<std::ptrdiff_t>(end));
    return list;
}

}  // namespace server::divisions
