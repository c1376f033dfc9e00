// The divisions on the server: the player's weekly room among bots, its end on Monday with
// promotion, relegation and rewards, the reward's claim, and the global list. The player is
// the caller; names come cleaned as the game cleans a typed name.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/util/PlayerName.h"
#include "server/CrateContents.h"
#include "server/Database.h"
#include "server/DivisionWeek.h"
#include "server/GameServer.h"
#include "server/MetaRules.h"
#include "server/RewardPay.h"

namespace server {

using namespace meta;
using divisions::DivisionState;

namespace {
// The whole DivisionState is one JSON text under this key, so a write replaces the room, its bots
// and the counters together.
constexpr const char* kDivisionKey = "divisions";

LocalAnswer StoreFailed() { return LocalAnswer::Fault("INTERNAL: the game server's store failed"); }

// A missing key is a first use and gives a default state: no room, next room id 1. A text that
// does not parse gives nullopt instead, and callers must stop there, since writing a default over
// it would drop the running room and hand out room ids again.
std::optional<DivisionState> ReadState(Database& db) {
    const auto text = db.Get(kDivisionKey);
    if (!text) return DivisionState{};
    auto state = engine::JsonMapper::Deserialize<DivisionState>(*text);
    if (!state) {
        engine::Debug::LogError("[GameServer] the stored divisions do not read: " + state.error());
        return std::nullopt;
    }
    return state.take();
}

bool WriteState(Database& db, const DivisionState& state, std::string& error) {
    return db.Put(kDivisionKey, engine::JsonUtility::ToJson(state), error);
}

// The player as rooms and lists show them.
DivisionPlayer PlayerEntry(const PrefsData& profile, const DivisionState& state, const std::string& callerId,
                           float soft) {
    // The name sent on joining wins, and it stays in the state after the room closes. While it is
    // empty the profile's name is cleaned on each call.
    std::string name = state.playerName.empty() ? CleanPlayerName(profile.name) : state.playerName;
    // The last 0 is the rank, which RankPlayers fills in later. The soft field carries whatever
    // the list sorts by: the week's soft in a room, rank points in the global list.
    return DivisionPlayer{std::move(name), profile.fbId, callerId, soft, 0};
}

// The content's highest rank points: the last championship's limit, or its unlock.
std::int32_t MaxRankPoints(const ContentData* content) {
    // Both columns are searched, so limits of 100 and 300 with unlocks of 0 and 400 give 400.
    // Without a table the answer is 0, and MakeRiders then gives every rider 0 points.
    const ChampionshipData* table = content ? content->championshipData.get() : nullptr;
    if (!table) return 0;
    std::int32_t most = 0;
    for (std::int32_t v : table->rankPointsLimit) most = std::max(most, v);
    for (std::int32_t v : table->rankPointsUnlock) most = std::max(most, v);
    return most;
}

bool HasResult(const PrefsData& profile) { return profile.IsDivisionFinished(); }

// Leaves empty lists rather than absent ones, the same shape KeepDivisionWeek gives a profile
// without a result. The rewards are gone afterwards, so pay them first.
void ClearResult(PrefsData& profile) {
    profile.divisionPosition = -1;
    profile.divisionPromotion = 0;
    profile.divisionReward = std::vector<Reward>();
    profile.divisionPlayers = std::vector<DivisionPlayer>();
}
}  // namespace

// Pays into the profile passed in and returns the lines in their order, each crate line filled
// with what it rolled. Lines that could not be paid are returned too, so the list alone does not
// prove a payment.
std::vector<Reward> GameServer::PayDivisionRewards(PrefsData& profile, const std::vector<Reward>& rewards,
                                                   ServerRandom& random) {
    const LootboxesData* crates = content_ ? content_->lootboxes.get() : nullptr;
    const PartsRarity* rarity = content_ ? content_->rarity.get() : nullptr;
    std::vector<Reward> paid;
    // Each line is a copy, because the crate contents are written into it below while the caller's
    // list stays as it was.
    for (Reward reward : rewards) {
        if (!IsCrateReward(reward)) {
            // A line the server cannot pay is logged and passed over: the others still pay.
            if (auto refused = PayPlainReward(profile, reward))
                engine::Debug::LogWarning("[GameServer] a division reward not paid: " + refused->text);
            paid.push_back(std::move(reward));
            continue;
        }
        // The crate of the reward's tier, opened at once.
        const LootboxData* box = nullptr;
        // The tier must match exactly, and the first box with it is taken. Without content the
        // table is null, so a crate line ends in the warning below.
        if (crates) {
            for (const LootboxData& candidate : crates->lootboxes) {
                if (candidate.box_tier == reward.lootbox_league) {
                    box = &candidate;
                    break;
                }
            }
        }
        if (!box) {
            engine::Debug::LogWarning("[GameServer] a division crate of an unknown tier not paid");
            paid.push_back(std::move(reward));
            continue;
        }
        LootboxReward contents;
        // An amount of 0 or less still opens one crate. An amount of 3 rolls and grants three,
        // then reports them as one: soft and hard summed, cards joined, the name from the last
        // roll.
        for (std::int32_t n = 0; n < std::max(1, reward.reward_amount); ++n) {
            const LootboxReward one = RollCrate(*box, rarity, random);
            GrantCrate(profile, one);
            contents.box_name = one.box_name;
            contents.soft += one.soft;
            contents.hard += one.hard;
            contents.cardsInLootbox.insert(contents.cardsInLootbox.end(), one.cardsInLootbox.begin(),
                                           one.cardsInLootbox.end());
        }
        reward.lootboxReward = std::move(contents);
        paid.push_back(std::move(reward));
    }
    return paid;
}

// Closes a finished week at most once: closing sets roomId to -1, and WeekEnded is false without a
// room. The profile is changed in place and the caller saves it; PayDuel does so in the same
// transaction, so that the result and the closed room are stored together.
bool GameServer::KeepDivisionWeek(PrefsData& profile, std::string& error) {
    auto state = ReadState(*db_);
    if (!state) {
        error = "the stored divisions do not read";
        return false;
    }
    const std::int64_t now = NowTicks();
    const DivisionsData* config = content_ ? content_->divisionsData.get() : nullptr;
    // Without division content an ended week stays open, and a later call that has the content
    // closes it.
    if (config && divisions::WeekEnded(*state, now)) {
        ServerRandom random(StoredRandomState());
        // The week before's result, still unclaimed, is paid now rather than lost.
        if (HasResult(profile) && profile.divisionReward)
            PayDivisionRewards(profile, *profile.divisionReward, random);
        // The final room: the bots' whole totals.
        DivisionState closing = *state;
        // The room is read at the exact end of its week, however late this call comes, so a bot
        // with a total of 1500 counts all 1500. The joined player's stored id is used because no
        // caller id reaches this method.
        std::vector<DivisionPlayer> room =
            divisions::RoomAt(closing, PlayerEntry(profile, closing, closing.playerId, closing.playerSoft),
                              closing.weekStart + divisions::kWeekTicks);
        // RoomAt puts the player into the room under this same id, so the search finds an entry,
        // and its index is the place from 0.
        const auto own = std::find_if(room.begin(), room.end(),
                                      [&](const DivisionPlayer& p) { return p.id == closing.playerId; });
        const auto position = static_cast<std::int32_t>(own - room.begin());
        // The division is the one the room was made for, not the profile's present one, so the
        // rules and rewards match the week that was played.
        const divisions::WeekResult result = divisions::EndOfWeek(
            state->roomDivision, position, static_cast<std::int32_t>(room.size()), *config);
        profile.division = result.newDivision;
        profile.divisionPosition = position;
        profile.divisionPromotion = result.promotion;
        profile.divisionReward = result.rewards;
        profile.divisionPlayers = std::move(room);
        // WeekForNewRoom needs this to keep a clock that went back from opening the same week
        // again. It must be taken while weekStart still belongs to the closing room.
        state->lastClosedWeek = state->weekStart;
        state->roomId = -1;
        state->bots.clear();
        state->playerSoft = 0.0f;
        // The generator's new state is stored after the crate rolls above, so later draws go on
        // from there instead of repeating them.
        if (!PutRandomState(random.state(), error)) return false;
    }
    // From here on the steps run on every call, not only at a close: the profile takes the state's
    // room id, absent lists become empty, and a result without players gets position -1.
    profile.divisionRoom = state->roomId;
    if (!profile.divisionReward) profile.divisionReward = std::vector<Reward>();
    if (!profile.divisionPlayers) profile.divisionPlayers = std::vector<DivisionPlayer>();
    if (profile.divisionPlayers->empty()) profile.divisionPosition = -1;
    return WriteState(*db_, *state, error);
}

// Returns true when there is nothing to add, and false only when the state cannot be read or
// written. PayDuel calls it after KeepDivisionWeek, so soft from a duel after the week's end
// cannot reach the closed room; with no room joined it is not counted.
bool GameServer::AddDivisionSoft(float soft, std::string& error) {
    auto state = ReadState(*db_);
    if (!state) {
        error = "the stored divisions do not read";
        return false;
    }
    if (state->roomId < 0 || !std::isfinite(soft) || soft <= 0.0f) return true;
    state->playerSoft += soft;
    return WriteState(*db_, *state, error);
}

LocalAnswer GameServer::JoinDivision(const Payload& payload, const std::string& callerId) {
    std::lock_guard lock(mutex_);
    const DivisionsData* config = content_ ? content_->divisionsData.get() : nullptr;
    if (!config || config->divisions.empty())
        return LocalAnswer::Fault("INTERNAL: the game server has no divisions");
    const DivisionsGeoConfig switches = configs_.divisions;
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        // One is added to maxChampionship before comparing: a value of 2 passes a start league of
        // 3 and is refused for 4.
        if (!switches.divisions_enabled || profile.maxChampionship + 1 < switches.divisions_start_league)
            return Refuse("divisions are locked");
        auto state = ReadState(*db_);
        if (!state) return StoreFailed();
        std::string error;
        // A rejoin in the week changes nothing, the name included.
        if (state->roomId >= 0) return LocalAnswer::Reply("ok");
        const std::int64_t now = NowTicks();
        const std::int32_t last = static_cast<std::int32_t>(config->divisions.size()) - 1;
        // The stored division may lie outside the present content: 5 with four divisions becomes
        // 3. The profile is corrected too, so it agrees with roomDivision below.
        profile.division = std::clamp(profile.division, 0, last);
        // The counter is stored with the room, so a room id is not used twice, and neither are the
        // bot ids built from it.
        state->roomId = state->nextRoomId++;
        state->weekStart = divisions::WeekForNewRoom(*state, now);
        state->roomDivision = profile.division;
        // The configured size includes the player: 20 makes 19 bots, and 1 or less makes none.
        state->bots = divisions::MakeBots(state->roomId, profile.division,
                                          std::max(1, config->max_players_in_room), random);
        state->playerSoft = 0.0f;
        // Kept because the week may be closed later by a call that has no caller id.
        state->playerId = callerId;
        state->playerName = CleanPlayerName(payload.value_or(std::string()));
        if (!WriteState(*db_, *state, error)) return StoreFailed();
        profile.divisionRoom = state->roomId;
        return LocalAnswer::Reply("ok");
    });
}

// The finished week's result comes from the profile and the running room from the state, so one
// reply can carry both.
LocalAnswer GameServer::GetDivisionData(const Payload&, const std::string& callerId) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        auto state = ReadState(*db_);
        if (!state) return StoreFailed();
        DivisionReturnData reply;
        reply.division = profile.division;
        reply.position = profile.divisionPosition;
        reply.promotion = profile.divisionPromotion;
        reply.rewards = profile.divisionReward;
        reply.divisionPlayers = profile.divisionPlayers;
        reply.divisionRoomId = state->roomId;
        if (state->roomId >= 0) {
            DivisionRoom room;
            // The room is ranked anew for this moment and not stored. The player goes in under the
            // caller's id.
            room.playersInRoom = divisions::RoomAt(
                *state, PlayerEntry(profile, *state, callerId, state->playerSoft), NowTicks());
            reply.divisionRoom = std::move(room);
        }
        return ReplyWith(reply);
    });
}

LocalAnswer GameServer::ReceiveDivisionReward(const Payload&, const std::string&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        if (!HasResult(profile)) return Refuse("no division reward is waiting");
        RewardsReturnData reply;
        // The rewards are handed over as a copy, and a result without a list pays nothing. Paying,
        // clearing and copying the profile follow in this order, so the reply's userData shows the
        // rewards received and the result gone.
        reply.rewards =
            PayDivisionRewards(profile, profile.divisionReward.value_or(std::vector<Reward>()), random);
        ClearResult(profile);
        reply.userData = std::make_shared<PrefsData>(profile);
        return ReplyWith(reply);
    });
}

LocalAnswer GameServer::GetGlobalRanks(const Payload&, const std::string& callerId) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        auto state = ReadState(*db_);
        if (!state) return StoreFailed();
        std::string error;
        // The riders are made once; the seed keeps them the same on every call.
        if (state->ridersSeed == 0) {
            // Setting the lowest bit keeps the seed from being 0, which marks riders not yet made:
            // a draw of 6 is stored as 7.
            state->ridersSeed = static_cast<std::int64_t>(random.Next() | 1u);
            if (!WriteState(*db_, *state, error)) return StoreFailed();
        }
        // Only the seed is stored and the riders are rebuilt from it. Their points also depend on
        // the content's maximum, so a change there changes the list.
        std::vector<DivisionPlayer> riders =
            divisions::MakeRiders(state->ridersSeed, MaxRankPoints(content_.get()));
        // The player's rank points go into the soft field, where the riders carry theirs. Ranking
        // must come before GlobalListAround, which takes an entry's index as its place.
        riders.push_back(PlayerEntry(profile, *state, callerId, static_cast<float>(profile.rankPoints)));
        divisions::RankPlayers(riders);
        LeaderboardUsers reply;
        reply.users = divisions::GlobalListAround(riders, callerId);
        return ReplyWith(reply);
    });
}

}  // namespace server
