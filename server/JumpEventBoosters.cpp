// The longest-jump event's attempts and crates, and the boosters: the server's rules on its
// stored profile. The client sends its copy of the jump-event and booster configuration and
// measures its own distance; a backend cannot take either as truth, so these rules price,
// place and limit from the server's own copies and check the reported landing.
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/Records.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "server/CrateContents.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/JumpEventReset.h"

namespace server {

using sdk::backend::LocalAnswer;

namespace {
// The longest landing the event's road allows; anything beyond is not a jump.
constexpr float kMaxJumpDistance = 1000.0f;
// The seconds of a day times the clock's ticks per second; the LL suffix keeps the product in 64
// bits.
constexpr std::int64_t kTicksPerDay = 86'400LL * engine::UtcClock::kTicksPerSecond;

// The three helpers separate the causes by prefix: the profile's state forbids the action, the
// request itself is wrong, or the server lacks its configuration. All of them are faults, so
// inside ChangeProfile each one rolls the transaction back.
LocalAnswer Refused(const std::string& why) { return LocalAnswer::Fault("FAILED_PRECONDITION: " + why); }
LocalAnswer BadRequest(const std::string& why) { return LocalAnswer::Fault("INVALID_ARGUMENT: " + why); }
LocalAnswer NotConfigured(const char* what) {
    return LocalAnswer::Fault(std::string("INTERNAL: the game server has no ") + what);
}

// The booster counts as long as the configured list, so every configured booster has one.
void FitBoosterCounts(PrefsData& profile, const BoostersData& config) {
    // Grows the list but does not shrink it: [3] with three configured boosters becomes [3, 0, 0],
    // while counts beyond the configured list are kept.
    if (profile.boostersCount.size() < config.boosters.size())
        profile.boostersCount.resize(config.boosters.size(), 0);
}

// A booster's id is its position in the configured list. The negative test has to come before the
// cast to an unsigned index.
const Booster* FindBooster(const BoostersData& config, std::int32_t boosterId) {
    if (boosterId < 0 || static_cast<std::size_t>(boosterId) >= config.boosters.size()) return nullptr;
    return &config.boosters[static_cast<std::size_t>(boosterId)];
}

// A call without a payload is parsed as empty text, so it passes through the same check as a
// malformed one.
std::optional<BoosterData> ReadBoosterRequest(const std::optional<std::string>& payload) {
    auto request = engine::JsonMapper::Deserialize<BoosterData>(payload.value_or(std::string()));
    if (!request) return std::nullopt;
    return request.take();
}

std::string BoostersReply(const PrefsData& profile, bool used) {
    BoostersReturnData reply;
    reply.boosters = profile.boostersCount;
    reply.hard = profile.hard;
    reply.boosterUsed = used;
    return engine::JsonUtility::ToJson(reply);
}
}  // namespace

// Open does not check these results. A configuration that did not load stays null, and the
// handlers that need it answer a fault while the rest of the server works.
void GameServer::LoadJumpAndBoosterRules() {
    jumpConfig_ =
        engine::Resources::LoadJson<LongestJumpDataConfig>("RemoteDefaults/event_longest_jump_config");
    jumpDifficulties_ = engine::Resources::LoadJson<LongestJumpDifficultiesConfig>(
        "RemoteDefaults/event_longest_jump_difficulties");
    boosters_ = engine::Resources::LoadJson<BoostersData>("RemoteDefaults/boosters_config");
}

// The caller must hold mutex_. `change` works on a copy of the profile, so it may alter it freely
// before refusing: the copy is thrown away unless the answer is a reply.
LocalAnswer GameServer::ChangeProfile(const std::function<LocalAnswer(PrefsData&, ServerRandom&)>& change) {
    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    auto profile = LoadProfile(error);
    if (!profile) return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    // Replies that carry the whole profile carry the reset to come, not one that has passed.
    RefreshJumpEventReset(*profile);
    // What this writes belongs to the same transaction, so a later refusal takes it back too and
    // the next call does it again.
    if (!KeepDivisionWeek(*profile, error))
        return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    // The generator's state is saved together with the profile. When the change is refused, the
    // numbers it drew are given back, and the next call starts from the same state.
    ServerRandom random(StoredRandomState());
    LocalAnswer answer = change(*profile, random);
    // A refusal leaves the store as it was: the transaction is rolled back.
    if (answer.kind != LocalAnswer::Kind::Reply) return answer;
    // The profile, the generator's state and the commit succeed together or not at all. If a step
    // after SaveProfile fails, ProfileTransactionEnded drops the copy in memory.
    if (!SaveProfile(*profile, error) || !PutRandomState(random.state(), error) || !tx.Commit(error))
        return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    return answer;
}

LocalAnswer GameServer::EnterJumpEvent(const std::optional<std::string>&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([](PrefsData& profile, ServerRandom&) {
        // Free attempts go first: with 1 free and 2 bought, entering leaves 0 and 2.
        if (profile.jumpEventFreeAttempts > 0) {
            profile.jumpEventFreeAttempts -= 1;
        } else if (profile.jumpEventBoughtAttempts > 0) {
            profile.jumpEventBoughtAttempts -= 1;
        } else {
            return Refused("no jump-event attempts left");
        }
        return LocalAnswer::Reply("true");
    });
}

LocalAnswer GameServer::PlayerLandedInJumpEvent(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    if (!jumpDifficulties_) return NotConfigured("jump-event difficulties");
    auto request = engine::JsonMapper::Deserialize<JumpEventData>(payload.value_or(std::string()));
    if (!request) return BadRequest("not a jump-event landing");
    const JumpEventData landing = request.take();
    // The finite test is needed beside the range test because NaN compares false with both bounds
    // and would pass them. 0 and 1000 themselves are accepted.
    if (!std::isfinite(landing.distance) || landing.distance < 0.0f || landing.distance > kMaxJumpDistance)
        return BadRequest("a landing distance outside 0..1000 m");
    const auto& difficulties = jumpDifficulties_->difficulties;
    if (landing.difficultyId < 0 || static_cast<std::size_t>(landing.difficultyId) >= difficulties.size())
        return BadRequest("an unknown jump-event difficulty");

    // The content may be absent, in which case this is null and RollCrate is passed a null
    // pointer. The const reference keeps the temporary alive for the rest of the method, past the
    // use inside the function below.
    const auto& rarity = content_ ? content_->rarity : nullptr;
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        // The ride's own crate choice: the farthest threshold passed among the crates of the
        // difficulty not yet received; crates count on across the difficulties.
        std::size_t before = 0;
        // Gives the crates one running number across difficulties: with 3 and 4 crates in the
        // first two, the third starts at 7 and its second crate is index 8.
        for (std::int32_t d = 0; d < landing.difficultyId; ++d)
            before += difficulties[static_cast<std::size_t>(d)].boxes.size();
        const LongestJumpDifficulty& difficulty =
            difficulties[static_cast<std::size_t>(landing.difficultyId)];
        const auto& received = profile.jumpEventBoxesReceived;
        std::optional<std::size_t> won;
        // Stops at the shorter of the two lists, so a crate without a distance cannot be won.
        for (std::size_t i = 0; i < difficulty.boxes.size() && i < difficulty.distances.size(); ++i) {
            const std::size_t index = before + i;
            // The received list may be shorter than the number of crates; an index past its end
            // counts as not received.
            const bool available = index >= received.size() || received[index] != 1;
            // Later matches overwrite earlier ones, so the last one in the list wins, which is the
            // farthest when distances ascend. With 50, 100 and 150, a landing at 120 takes the
            // second crate, or the first if the second was already received. Landing exactly on a
            // distance does not pass it.
            if (available && landing.distance > static_cast<float>(difficulty.distances[i])) won = i;
        }
        if (!won) return Refused("the landing reached no crate");

        const std::size_t index = before + *won;
        if (profile.jumpEventBoxesReceived.size() <= index)
            profile.jumpEventBoxesReceived.resize(index + 1, 0);
        // The mark is saved in the same transaction as the grant, so a crate cannot be paid
        // without being marked, nor marked without being paid.
        profile.jumpEventBoxesReceived[index] = 1;
        EventRewardReturnData reply;
        reply.reward = RollCrate(difficulty.boxes[*won], rarity.get(), random);
        GrantCrate(profile, reply.reward);
        // Copied after the mark and the grant, so the profile in the reply already shows both.
        reply.userData = std::make_shared<PrefsData>(profile);
        return LocalAnswer::Reply(engine::JsonUtility::ToJson(reply));
    });
}

LocalAnswer GameServer::WatchJumpEventAd(const std::optional<std::string>&) {
    std::lock_guard lock(mutex_);
    if (!jumpConfig_) return NotConfigured("jump-event configuration");
    const LongestJumpDataConfig& config = *jumpConfig_;
    return ChangeProfile([&config](PrefsData& profile, ServerRandom&) {
        // The limit counts attempts given, not ads watched, so an ad is refused once the last
        // attempt has been given.
        if (profile.jumpEventAdAttemptsReceived >= config.ad_attempts_amount)
            return Refused("every jump-event attempt ads give was given");
        profile.jumpEventAdsWatched += 1;
        // With 3 ads required, the first two calls answer 1 and 2 watched; the third sets the
        // count back to 0 and adds one free attempt. The attempt joins the ordinary free ones,
        // which EnterJumpEvent spends first.
        if (profile.jumpEventAdsWatched >= config.ad_watched_required) {
            profile.jumpEventAdsWatched = 0;
            profile.jumpEventAdAttemptsReceived += 1;
            profile.jumpEventFreeAttempts += 1;
        }
        const JumpEventWatchAdReturnData reply{profile.jumpEventAdsWatched, profile.jumpEventFreeAttempts,
                                               profile.jumpEventAdAttemptsReceived};
        return LocalAnswer::Reply(engine::JsonUtility::ToJson(reply));
    });
}

LocalAnswer GameServer::WatchFreeBoosterAd(const std::optional<std::string>&) {
    std::lock_guard lock(mutex_);
    if (!boosters_) return NotConfigured("booster configuration");
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return NotConfigured("clock");
    // The time is read once, so the check against the reset and the new reset moment use the same
    // instant.
    const std::int64_t now = engine->utcClock().UtcNowTicks();
    const BoostersData& config = *boosters_;
    return ChangeProfile([&config, now](PrefsData& profile, ServerRandom& random) {
        // The day's count restarts once the stored reset moment (UTC ticks) has passed.
        const std::optional<std::int64_t> reset = engine::NumberParse::Int64(profile.boostersAdReset);
        // A stored moment that does not parse counts as passed, which starts the first day of a
        // profile that has none.
        if (!reset || now >= *reset) {
            profile.boostersAdsWatched = 0;
            // Integer division drops the time of day, so any moment of day 10 gives the start of
            // day 11. Exactly at midnight the result is still a full day ahead, so the new reset
            // lies in the future.
            profile.boostersAdReset = engine::NumberFormat::ToString((now / kTicksPerDay + 1) * kTicksPerDay);
        }
        if (profile.boostersAdsWatched >= config.daily_booster_ad_limit)
            return Refused("the daily booster ads are used up");
        const std::optional<std::size_t> drawn = DrawWeighted(random, config.booster_ad_drop_chance);
        // The chances and the boosters are separate lists, so a drawn index can lie past the last
        // booster. The fault comes before the ad is counted, so the player loses no ad to it.
        if (!drawn || *drawn >= config.boosters.size()) return NotConfigured("booster an ad can drop");
        // Must come before the count is indexed, because the profile's list can be shorter than
        // the configured one.
        FitBoosterCounts(profile, config);
        profile.boostersAdsWatched += 1;
        profile.boostersCount[*drawn] += 1;
        BoosterAdReturnData reply;
        reply.boostersAdsWatched = profile.boostersAdsWatched;
        reply.boostersAdReset = profile.boostersAdReset;
        reply.boosterId = static_cast<std::int32_t>(*drawn);
        reply.boosters = profile.boostersCount;
        return LocalAnswer::Reply(engine::JsonUtility::ToJson(reply));
    });
}

LocalAnswer GameServer::BuyBooster(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    if (!boosters_) return NotConfigured("booster configuration");
    const auto request = ReadBoosterRequest(payload);
    if (!request) return BadRequest("not a booster request");
    const BoostersData& config = *boosters_;
    const Booster* booster = FindBooster(config, request->boosterId);
    if (!booster) return BadRequest("an unknown booster");
    const std::int32_t pack = request->packId;
    // A pack needs both a price and a count, so its index is checked against the two lists
    // separately.
    if (pack < 0 || static_cast<std::size_t>(pack) >= booster->packsPrice.size() ||
        static_cast<std::size_t>(pack) >= booster->packsCount.size())
        return BadRequest("an unknown booster pack");
    // The price and the count come from the server's configuration; the request supplies nothing
    // but the two indexes.
    const float price = booster->packsPrice[static_cast<std::size_t>(pack)];
    const std::int32_t count = booster->packsCount[static_cast<std::size_t>(pack)];
    const auto id = static_cast<std::size_t>(request->boosterId);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        if (profile.hard < price) return Refused("not enough hard currency");
        profile.hard -= price;
        FitBoosterCounts(profile, config);
        // FindBooster checked the id against the configured list and FitBoosterCounts made the
        // counts at least that long, so the index is in range.
        profile.boostersCount[id] += count;
        return LocalAnswer::Reply(BoostersReply(profile, false));
    });
}

LocalAnswer GameServer::UseBooster(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    if (!boosters_) return NotConfigured("booster configuration");
    const auto request = ReadBoosterRequest(payload);
    if (!request) return BadRequest("not a booster request");
    const BoostersData& config = *boosters_;
    const std::int32_t boosterId = request->boosterId;
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        // Done whether or not the booster is owned, so the reply lists a count for each configured
        // booster. Both outcomes are replies, so the lengthened list is saved either way.
        FitBoosterCounts(profile, config);
        // An unknown or negative id is not a bad request here: it counts as not owned and changes
        // no count. With a count of 1 the booster is used and 0 remains; with 0 the reply says it
        // was not used.
        const bool owned = boosterId >= 0 &&
                           static_cast<std::size_t>(boosterId) < profile.boostersCount.size() &&
                           profile.boostersCount[static_cast<std::size_t>(boosterId)] > 0;
        if (owned) profile.boostersCount[static_cast<std::size_t>(boosterId)] -= 1;
        return LocalAnswer::Reply(BoostersReply(profile, owned));
    });
}

}  // namespace server
