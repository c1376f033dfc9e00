/*
 * Opens the store, keeps one profile in memory for the current caller, and connects the backend's
 * function names to the rule methods. A call enters through a closure set by Install and runs
 * inside Call, which fixes the caller for its whole length; the rule then takes the state lock,
 * opens a transaction, loads the caller's profile, changes it, saves it and commits. The two locks
 * have a fixed order, callMutex_ before mutex_. The copy in memory can run ahead of the store
 * until the commit, so the database reports how each transaction ended and a rolled-back save
 * drops the copy.
 */
#include "server/GameServer.h"

#include <charconv>
#include <random>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "sdk/auth/Auth.h"
#include "server/Database.h"
#include "server/JumpEventReset.h"
#include "server/ProfileKeys.h"

namespace server {

namespace {
constexpr const char* kProfileKey = "profile";
constexpr const char* kRandomKey = "randomState";
// What stays under the key of a guest whose profile moved to a secured account.
constexpr const char* kMovedMark = "moved to ";

// The generator's state as decimal text: all 64 bits, unsigned.
std::string StateText(std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so 24 characters hold any value and the error code
    // needs no check. to_chars writes no terminator, which is why the string is built from the
    // range up to `end`.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Accepts a text only when the number takes up all of it: "12" reads, while "12x", "-1", an empty
// text and a value above 64 bits give none.
std::optional<std::uint64_t> ReadDecimal(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// The empty id keeps the bare key, so callers without a sign-in share "profile", while the id
// "abc" gets "profile:abc".
std::string ProfileKey(const std::string& callerId) {
    return callerId.empty() ? std::string(kProfileKey) : std::string(kProfileKey) + ":" + callerId;
}

std::string MovedProfileText(const std::string& to) { return kMovedMark + to; }

// rfind with position 0 can match at the very start alone, so this is a prefix test. A profile is
// stored as a JSON object, whose text starts with a brace, so it cannot be taken for the mark.
bool IsMovedProfile(const std::string& text) { return text.rfind(kMovedMark, 0) == 0; }

namespace {

// The auth's signed-in user, as a call would carry it; empty when no one is signed in.
std::string SignedInUser() {
    const auto user = sdk::auth::Auth::DefaultInstance().CurrentUser();
    return user ? user->userId : std::string();
}

// The store's own error text goes to the log; the client gets the same fixed fault whatever went
// wrong.
sdk::backend::LocalAnswer StoreFault(const std::string& error) {
    engine::Debug::LogError("[GameServer] the store failed: " + error);
    return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server's store failed");
}
}  // namespace

// Defined here because the header just declares Database, and destroying the unique_ptr needs the
// complete type.
GameServer::~GameServer() = default;

std::shared_ptr<GameServer> GameServer::Open(const std::filesystem::path& dataFolder,
                                             std::optional<std::uint32_t> seed, std::string& error) {
    // The constructor is private, so make_shared cannot reach it. The shared_ptr must exist before
    // Install, which calls weak_from_this.
    std::shared_ptr<GameServer> server(new GameServer());
    server->db_ = Database::Open(dataFolder / kFileName, error);
    if (!server->db_) return nullptr;
    // The callback holds a raw pointer because the server owns the database: a shared pointer
    // stored there would keep the server alive through its own member.
    server->db_->OnTransactionEnd(
        [raw = server.get()](bool committed) { raw->ProfileTransactionEnded(committed); });
    if (!server->Seed(seed, error)) return nullptr;
    // The server's own copy of the shipped content: the championships' fees.
    const auto& fixtures = sdk::backend::ShippedFixtures();
    if (auto it = fixtures.find("OnDownloadContentV5"); it != fixtures.end()) {
        // Without the fixture content_ stays null, so rules that use the content have to allow for
        // that.
        server->content_ = Content::Parse(it->second);
    }
    server->LoadJumpAndBoosterRules();
    server->configs_ = ServerConfigs::LoadShipped();
    // The profile is read once, here; a store whose profile does not read is read again
    // (and refused) by every call, as its first one would be.
    std::string unread;
    // caller_ is still empty here, so this reads the profile under the bare key; a signed-in
    // user's first call replaces it with their own. No lock is needed, as no one else holds the
    // server yet. A failed read does not stop the opening.
    server->LoadProfile(unread);
    return server;
}

// A given seed overwrites the stored state on each open, which makes the draws repeatable. Without
// one, a readable stored state continues where it stopped, and a missing or unreadable one is
// replaced by a fresh draw.
bool GameServer::Seed(std::optional<std::uint32_t> seed, std::string& error) {
    Database::Transaction tx(*db_);
    if (!tx.ok()) {
        error = "cannot start a transaction";
        return false;
    }
    auto stored = db_->Get(kRandomKey);
    if (!seed && stored && ReadDecimal(*stored)) return tx.Commit(error);
    const std::uint64_t state = seed ? *seed : std::random_device{}();
    if (!db_->Put(kRandomKey, StateText(state), error)) return false;
    return tx.Commit(error);
}

// For callers that do not hold mutex_. Code already inside the lock uses StoredRandomState, since
// locking a std::mutex twice on one thread is not allowed.
std::uint64_t GameServer::RandomState() {
    std::lock_guard lock(mutex_);
    return StoredRandomState();
}

// A missing or unreadable state reads as 0, so a caller cannot tell that case from a stored 0.
std::uint64_t GameServer::StoredRandomState() {
    auto stored = db_->Get(kRandomKey);
    return stored ? ReadDecimal(*stored).value_or(0) : 0;
}

bool GameServer::PutRandomState(std::uint64_t state, std::string& error) {
    return db_->Put(kRandomKey, StateText(state), error);
}

// The number is handed out after the advanced state is committed. If the save or the commit fails
// the answer is none, so a number the store has not moved past does not get out.
std::optional<std::uint64_t> GameServer::Draw() {
    std::lock_guard lock(mutex_);
    Database::Transaction tx(*db_);
    if (!tx.ok()) return std::nullopt;
    ServerRandom random(StoredRandomState());
    const std::uint64_t value = random.Next();
    std::string error;
    if (!PutRandomState(random.state(), error) || !tx.Commit(error)) return std::nullopt;
    return value;
}

std::optional<PrefsData> GameServer::LoadProfile(std::string& error) {
    // The copy counts for its owner alone; a change of caller falls through to the store.
    if (profile_ && profileOwner_ == caller_) return profile_;
    // The old copy is dropped and the owner set before reading, so a failure below leaves no copy
    // instead of another user's profile under this caller.
    profile_.reset();
    profileOwner_ = caller_;
    std::optional<std::string> text = db_->Get(ProfileKey(caller_));
    // A moved mark counts as no profile, so that guest id starts over from the login fixture. The
    // fixture's profile is just cached here; it reaches the store with the first SaveProfile.
    if (!text || IsMovedProfile(*text)) {
        const auto& fixtures = sdk::backend::ShippedFixtures();
        auto it = fixtures.find("OnPlayerLoginV3");
        if (it == fixtures.end()) {
            error = "no login fixture";
            return std::nullopt;
        }
        text = it->second;
    }
    auto profile = engine::JsonMapper::Deserialize<PrefsData>(*text);
    if (!profile) {
        error = "the stored profile does not read: " + profile.error();
        return std::nullopt;
    }
    profile_ = profile.value();
    return profile.take();
}

// Needs an open transaction and mutex_ held. The copy is replaced before the commit, and
// profileSaved_ records that it may still have to be dropped. When the write itself fails the copy
// goes at once, and the next load reads the store.
bool GameServer::SaveProfile(const PrefsData& profile, std::string& error) {
    if (!db_->Put(ProfileKey(caller_), engine::JsonUtility::ToJson(profile), error)) {
        profile_.reset();
        return false;
    }
    profile_ = profile;
    profileOwner_ = caller_;
    profileSaved_ = true;
    return true;
}

// Runs while the transaction ends, with mutex_ already held by the method that opened it, so it
// must not lock. A transaction that was refused before saving leaves the copy valid; one that
// saved and then failed, for instance on the random state, leaves a copy the store does not have,
// so it is dropped.
void GameServer::ProfileTransactionEnded(bool committed) {
    if (!committed && profileSaved_) profile_.reset();
    profileSaved_ = false;
}

bool GameServer::PutProfile(const PrefsData& profile, std::string& error) {
    std::lock_guard call(callMutex_);
    std::lock_guard lock(mutex_);
    // caller_ is written here, so callMutex_ must be held too: otherwise a running rule could find
    // its caller changed halfway.
    caller_ = SignedInUser();
    Database::Transaction tx(*db_);
    if (!tx.ok()) {
        error = "cannot start a transaction";
        return false;
    }
    return SaveProfile(profile, error) && tx.Commit(error);
}

// mutex_ is released before the rule runs because the rule locks it itself, while callMutex_ stays
// held so that caller_ cannot change under it. A rule must therefore not use Call, Profile or
// PutProfile, which would wait for callMutex_ on the same thread.
sdk::backend::LocalAnswer GameServer::Call(const std::string& callerId,
                                           const std::function<sdk::backend::LocalAnswer()>& rule) {
    std::lock_guard call(callMutex_);
    {
        std::lock_guard lock(mutex_);
        caller_ = callerId;
    }
    return rule();
}

// Reads the store directly and leaves caller_ and the cached copy alone, so asking about another
// user does not disturb the current one. Unlike LoadProfile it does not fall back to the fixture.
std::optional<PrefsData> GameServer::ProfileOf(const std::string& callerId) {
    std::lock_guard lock(mutex_);
    auto text = db_->Get(ProfileKey(callerId));
    if (!text || IsMovedProfile(*text)) return std::nullopt;
    auto profile = engine::JsonMapper::Deserialize<PrefsData>(*text);
    if (!profile) return std::nullopt;
    return profile.take();
}

// Goes through LoadProfile, so a user with nothing stored gets the login fixture's profile, and
// the cached copy now belongs to the signed-in user.
std::optional<PrefsData> GameServer::Profile() {
    std::lock_guard call(callMutex_);
    std::lock_guard lock(mutex_);
    caller_ = SignedInUser();
    std::string error;
    return LoadProfile(error);
}

sdk::backend::LocalAnswer GameServer::Login() {
    std::lock_guard lock(mutex_);
    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return StoreFault("no transaction");
    auto profile = LoadProfile(error);
    if (!profile) return StoreFault(error);
    RefreshJumpEventReset(*profile);
    if (!KeepDivisionWeek(*profile, error)) return StoreFault(error);
    // A fresh store keeps the seeded profile from its first sign-in on.
    if (!SaveProfile(*profile, error) || !tx.Commit(error)) return StoreFault(error);
    return sdk::backend::LocalAnswer::Reply(engine::JsonUtility::ToJson(*profile));
}

void GameServer::Install(sdk::backend::LocalBackend& backend) {
    // The backend keeps these closures, and a weak pointer lets the server be destroyed while they
    // are still registered. Each call locks it, which keeps the server alive until the answer is
    // ready.
    std::weak_ptr<GameServer> self = weak_from_this();
    // Every rule answers the caller: the signed-in user the call came from.
    auto rule = [&backend, self](const char* name, sdk::backend::LocalAnswer (GameServer::*handler)(
                                                       const Payload&)) -> sdk::backend::LocalBackend::Rule& {
        return backend.On(name).AnswerCall([self, handler](const sdk::backend::LocalCall& call) {
            auto server = self.lock();
            if (!server) return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server is closed");
            return server->Call(call.callerId, [&] { return ((*server).*handler)(call.payload); });
        });
    };
    // Registered apart from the others because Login takes no payload and does not fit the handler
    // type of `rule`.
    backend.On("OnPlayerLoginV3").AnswerCall([self](const sdk::backend::LocalCall& call) {
        auto server = self.lock();
        if (!server) return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server is closed");
        return server->Call(call.callerId, [&] { return server->Login(); });
    });
    rule("OnSecureAccount", &GameServer::SecureAccount);
    rule("OnSetFacebookIdV2", &GameServer::SetFacebookId);
    rule("TryEnterChampionshipV2", &GameServer::TryEnterChampionship);
    rule("AddBotRecordingDataV2", &GameServer::AddBotRecording);
    rule("OnGetBotInfoV5", &GameServer::GetBotInfo);
    // A duel's result takes a hosted backend a moment; the own ride goes on being recorded
    // meanwhile, so its upload holds the poses past the finish line.
    rule("OnFinishMatchV2", &GameServer::FinishMatch).Delay(kResultLatency);
    rule("OnLostMatchV2", &GameServer::LostMatch).Delay(kResultLatency);
    rule("OnEnterJumpEvent", &GameServer::EnterJumpEvent);
    rule("OnPlayerLandedInJumpEvent", &GameServer::PlayerLandedInJumpEvent);
    rule("OnWatchJumpEventAd", &GameServer::WatchJumpEventAd);
    rule("OnWatchFreeBoosterAd", &GameServer::WatchFreeBoosterAd);
    rule("OnBuyBooster", &GameServer::BuyBooster);
    rule("OnUseBooster", &GameServer::UseBooster);
    // The meta-game outside a duel.
    rule("OnUpgradeBikePart", &GameServer::UpgradeBikePart);
    rule("OnEquipBikePart", &GameServer::EquipBikePart);
    rule("OnSetCurrentPreset", &GameServer::SetCurrentPreset);
    rule("OnStartOpeningLootboxV2", &GameServer::StartOpeningLootbox);
    rule("OnStartOpeningTutorialLootbox", &GameServer::StartOpeningTutorialLootbox);
    rule("OnOpenLootboxV2", &GameServer::OpenLootbox);
    rule("OnOpenLootboxWithHardV3", &GameServer::OpenLootboxWithHard);
    rule("OnOpenTutorialLootbox", &GameServer::OpenTutorialLootbox);
    rule("OnOpenTutorialLootboxWithHard", &GameServer::OpenTutorialLootboxWithHard);
    rule("OnCollectDailyReward", &GameServer::CollectDailyReward);
    rule("OnCollectAdDailyReward", &GameServer::CollectAdDailyReward);
    rule("OnSetAdStreakWatched", &GameServer::SetAdStreakWatched);
    rule("ClaimAdStreakReward", &GameServer::ClaimAdStreakReward);
    rule("TryToWatchAd", &GameServer::TryToWatchAd);
    rule("AddRewardFromAd", &GameServer::AddRewardFromAd);
    rule("AddLootboxTimeFromAd", &GameServer::AddLootboxTimeFromAd);
    rule("OnAddRateReward", &GameServer::AddRewardForRate);
    rule("OnPurchaseWithHard", &GameServer::PurchaseWithHard);
    // The divisions answer the caller: the signed-in user the call came from.
    auto callerRule = [&backend, self](const char* name, sdk::backend::LocalAnswer (GameServer::*handler)(
                                                             const Payload&, const std::string&)) {
        // Same path as `rule`, for handlers that also take the caller's id as an argument.
        backend.On(name).AnswerCall([self, handler](const sdk::backend::LocalCall& call) {
            auto server = self.lock();
            if (!server) return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server is closed");
            return server->Call(call.callerId,
                                [&] { return ((*server).*handler)(call.payload, call.callerId); });
        });
    };
    callerRule("OnJoinDivision", &GameServer::JoinDivision);
    callerRule("OnGetDivisionData", &GameServer::GetDivisionData);
    callerRule("OnReceiveDivisionReward", &GameServer::ReceiveDivisionReward);
    callerRule("OnGetGlobalRanks", &GameServer::GetGlobalRanks);
}

}  // namespace server
