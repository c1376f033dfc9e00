#pragma once

// The local game server: the backend's game rules for offline play, answered through the
// local backend's rules. Its state lives in "server.db" in the persistent data folder, one
// transaction per call; the profile is read once and kept in memory, every change written
// through before the call is answered. What it does not model yet stays on the shipped fixtures.
//
// It answers today: the sign-in calls (the player's profile, seeded from the login
// fixture on a fresh store), the championship entry (the fee taken from soft), the duel's
// result (the entered championship paid out once), the pool of recorded rides (uploads
// kept per map, served back as opponents), the jump event's attempts, landings and ad
// attempts with the boosters' ad, purchase and use, and the meta-game: part upgrades,
// equipping and presets, crates, the daily reward and the ad streak, the ad and rating
// rewards and the shop's purchases with hard currency, and the divisions' week with its
// global list. The tutorial calls stay on the fixtures.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/PrefsData.h"
#include "sdk/localbackend/LocalBackend.h"
#include "server/ServerConfigs.h"
#include "server/ServerRandom.h"

struct BoostersData;
struct ContentData;
struct LongestJumpDataConfig;
struct LongestJumpDifficultiesConfig;

namespace server {

class Database;

class GameServer : public std::enable_shared_from_this<GameServer> {
public:
    using Payload = std::optional<std::string>;
    static constexpr const char* kFileName = "server.db";
    // Seconds of real time the duel's result calls take to answer.
    static constexpr double kResultLatency = 0.5;

    // Opens the store in `dataFolder`. The generator starts from `seed` when given, else
    // from the one drawn from the operating system on the store's first open and kept.
    static std::shared_ptr<GameServer> Open(const std::filesystem::path& dataFolder,
                                            std::optional<std::uint32_t> seed, std::string& error);
    ~GameServer();

    // Registers the server's rules on `backend` (standing rules: set later rules, such as
    // a fault for one function, win over them).
    void Install(sdk::backend::LocalBackend& backend);

    // The rules, one transaction each. The sign-in's call may come from the thread its
    // sign-in completed on, so every entry point takes the server's lock.
    // Runs `rule` as a call of the signed-in user `callerId`: every profile the rule reads or
    // writes is that user's own (a user without one starts from the login fixture). The
    // installed rules run each call so; an empty id is the one profile of callers no one
    // signed in as.
    sdk::backend::LocalAnswer Call(const std::string& callerId,
                                   const std::function<sdk::backend::LocalAnswer()>& rule);
    // The caller's stored profile, carrying the jump event's next weekly reset (as every rule's save does).
    sdk::backend::LocalAnswer Login();
    // The payload names a guest's user id: that guest's profile moves to the caller, whose
    // own profile it becomes, and the guest is gone. Refused when the caller has a profile
    // of its own, or the id names no stored guest (never signed in, moved already, the
    // caller itself). Nothing proves that the caller was that guest: the id is all it checks.
    sdk::backend::LocalAnswer SecureAccount(const Payload& payload);
    // The social network's id (all digits) onto the caller's profile; anything else faults.
    sdk::backend::LocalAnswer SetFacebookId(const Payload& payload);
    sdk::backend::LocalAnswer TryEnterChampionship(const std::optional<std::string>& payload);
    sdk::backend::LocalAnswer AddBotRecording(const std::optional<std::string>& payload);
    sdk::backend::LocalAnswer GetBotInfo(const std::optional<std::string>& payload);
    // The duel's result: pays the championship entered last, once; a result with no entry
    // open pays nothing and answers the profile as it stands.
    sdk::backend::LocalAnswer FinishMatch(const std::optional<std::string>& payload);
    sdk::backend::LocalAnswer LostMatch(const std::optional<std::string>& payload);

    // The jump event and the boosters, on the server's own copies of the shipped jump-event
    // and booster configuration: the configuration texts the client sends are never read.
    // Entering spends a free attempt, else a bought one; none left faults.
    sdk::backend::LocalAnswer EnterJumpEvent(const std::optional<std::string>& payload);
    // A landing in 0..1000 m of a known difficulty earns the farthest crate passed that the
    // player has not received yet: marked received, its content drawn and granted.
    sdk::backend::LocalAnswer PlayerLandedInJumpEvent(const std::optional<std::string>& payload);
    // Every `ad_watched_required` ads give one free attempt, at most `ad_attempts_amount`.
    sdk::backend::LocalAnswer WatchJumpEventAd(const std::optional<std::string>& payload);
    // Below the daily limit (which restarts at UTC midnight), one booster drawn by chance.
    sdk::backend::LocalAnswer WatchFreeBoosterAd(const std::optional<std::string>& payload);
    // The pack's price off hard, its count added; short of hard faults.
    sdk::backend::LocalAnswer BuyBooster(const std::optional<std::string>& payload);
    // One off when owned; a booster not owned is a reply with `boosterUsed` false.
    sdk::backend::LocalAnswer UseBooster(const std::optional<std::string>& payload);

    // The meta-game, each on the one profile in one transaction. A refusal faults with
    // the reason and changes nothing. Prices and rewards come from the server's own
    // configurations, never from what the client sends along.
    sdk::backend::LocalAnswer UpgradeBikePart(const Payload& payload);
    sdk::backend::LocalAnswer EquipBikePart(const Payload& payload);
    sdk::backend::LocalAnswer SetCurrentPreset(const Payload& payload);
    sdk::backend::LocalAnswer StartOpeningLootbox(const Payload& payload);
    sdk::backend::LocalAnswer StartOpeningTutorialLootbox(const Payload& payload);
    sdk::backend::LocalAnswer OpenLootbox(const Payload& payload);
    sdk::backend::LocalAnswer OpenLootboxWithHard(const Payload& payload);
    sdk::backend::LocalAnswer OpenTutorialLootbox(const Payload& payload);
    sdk::backend::LocalAnswer OpenTutorialLootboxWithHard(const Payload& payload);
    sdk::backend::LocalAnswer CollectDailyReward(const Payload& payload);
    sdk::backend::LocalAnswer CollectAdDailyReward(const Payload& payload);
    sdk::backend::LocalAnswer SetAdStreakWatched(const Payload& payload);
    sdk::backend::LocalAnswer ClaimAdStreakReward(const Payload& payload);
    sdk::backend::LocalAnswer TryToWatchAd(const Payload& payload);
    sdk::backend::LocalAnswer AddRewardFromAd(const Payload& payload);
    sdk::backend::LocalAnswer AddLootboxTimeFromAd(const Payload& payload);
    sdk::backend::LocalAnswer AddRewardForRate(const Payload& payload);
    sdk::backend::LocalAnswer PurchaseWithHard(const Payload& payload);

    // The divisions, for the signed-in caller `callerId` (the player's id in rooms and lists).
    // Joining needs divisions unlocked and makes this week's room once; the data is the room
    // now and the finished week waiting; the reward of that week pays once; the global list
    // ranks the player among the server's riders by rank points.
    sdk::backend::LocalAnswer JoinDivision(const Payload& payload, const std::string& callerId);
    sdk::backend::LocalAnswer GetDivisionData(const Payload& payload, const std::string& callerId);
    sdk::backend::LocalAnswer ReceiveDivisionReward(const Payload& payload, const std::string& callerId);
    sdk::backend::LocalAnswer GetGlobalRanks(const Payload& payload, const std::string& callerId);

    const ServerConfigs& configs() const { return configs_; }

    // What the store holds now for the signed-in user (no one signed in: the empty id).
    std::optional<PrefsData> Profile();
    // What the store holds for `callerId`; none when that user has no profile.
    std::optional<PrefsData> ProfileOf(const std::string& callerId);
    // Replaces the signed-in user's stored profile (its own transaction).
    bool PutProfile(const PrefsData& profile, std::string& error);
    std::uint64_t RandomState();
    // Draws one number and keeps the generator's new state (its own transaction).
    std::optional<std::uint64_t> Draw();

    Database& database() { return *db_; }

private:
    GameServer() = default;
    bool Seed(std::optional<std::uint32_t> seed, std::string& error);
    // Inside a transaction: the stored profile, seeded from the login fixture when none.
    // Read from the store once, then from the copy in memory.
    std::optional<PrefsData> LoadProfile(std::string& error);
    // Writes the profile through to the store and to the copy in memory.
    bool SaveProfile(const PrefsData& profile, std::string& error);
    // A transaction ended: one that saved the profile and was rolled back drops the copy.
    void ProfileTransactionEnded(bool committed);
    // Inside a transaction: the championship whose fee was taken and whose result has not
    // come yet (none when no duel is open); a new entry replaces a duel left unfinished.
    bool PutOpenEntry(std::optional<std::int32_t> championshipId, std::string& error);
    std::optional<std::int32_t> OpenEntry();
    // Inside a transaction: closes the open entry, pays it (won or lost) and answers the reward.
    sdk::backend::LocalAnswer PayDuel(bool won);

    // Inside a transaction, before any profile leaves or a duel pays: ends the room's week
    // once it is over (an unclaimed result of the week before is paid first, never lost) and
    // sets the profile's six division fields from the server's state.
    bool KeepDivisionWeek(PrefsData& profile, std::string& error);
    // Inside a transaction: the soft a duel paid counts for the player's room this week.
    bool AddDivisionSoft(float soft, std::string& error);
    // Pays a finished week's rewards into the profile; crates opened at once, their contents
    // in each reward's `lootboxReward`.
    std::vector<Reward> PayDivisionRewards(PrefsData& profile, const std::vector<Reward>& rewards,
                                           ServerRandom& random);

    std::uint64_t StoredRandomState();
    bool PutRandomState(std::uint64_t state, std::string& error);

    // The jump event's and the boosters' shipped configuration, read once at open.
    void LoadJumpAndBoosterRules();
    // Inside the lock: one transaction over the stored profile and generator, kept only when
    // `change` answers a reply.
    sdk::backend::LocalAnswer ChangeProfile(
        const std::function<sdk::backend::LocalAnswer(PrefsData&, ServerRandom&)>& change);

    // The meta-game's rules on the profile (one file each).
    sdk::backend::LocalAnswer OpenCrate(PrefsData& profile, ServerRandom& random, std::int32_t slot,
                                        bool withHard, bool tutorial);
    sdk::backend::LocalAnswer StartOpening(PrefsData& profile, std::int32_t slot, std::int64_t seconds);
    sdk::backend::LocalAnswer CollectDaily(PrefsData& profile, ServerRandom& random, int times);

    std::mutex mutex_;
    std::unique_ptr<Database> db_;
    std::shared_ptr<ContentData> content_;
    ServerConfigs configs_;
    std::shared_ptr<LongestJumpDataConfig> jumpConfig_;
    std::shared_ptr<LongestJumpDifficultiesConfig> jumpDifficulties_;
    std::shared_ptr<BoostersData> boosters_;
    // The stored profile (the login fixture's on a fresh store) as the last committed
    // transaction left it, read at open; none when it did not read, and again after a
    // rollback of a transaction that saved it (the store is read again).
    std::optional<PrefsData> profile_;
    // The open transaction saved the profile.
    bool profileSaved_ = false;
    // Whose profile the rules read and write, and whose profile_ holds.
    std::string caller_;
    std::string profileOwner_;
    // Calls run one at a time with their caller.
    std::mutex callMutex_;
};

}  // namespace server
