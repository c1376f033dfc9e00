// The account rules: securing a guest's progress under a provider's account, and the social
// network's id on the caller's profile.
#include <algorithm>

#include "engine/json/Json.h"
#include "game/core/data/Records.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/JumpEventReset.h"
#include "server/MetaRules.h"
#include "server/ProfileKeys.h"

namespace server {

namespace {
using namespace meta;

// User ids of the auth service: short, printable, nothing that is no part of an id.
constexpr std::size_t kMaxUserId = 128;
// Accepts 1 to 128 ASCII letters, digits, '-', '_' or '.', so "guest-01" passes and "a/b" doesn't.
// The check comes before the id is used to build a database key.
bool IsUserId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxUserId && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_' || c == '.';
    });
}

constexpr std::size_t kMaxSocialId = 32;
// The id stays text throughout, so up to 32 digits are kept exactly, leading zeros included, even
// where no 64-bit integer could hold them.
bool IsSocialId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxSocialId &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// Moves a guest's profile to the signed-in caller. All refusals come before the transaction, so a
// rejected request writes nothing.
LocalAnswer GameServer::SecureAccount(const Payload& payload) {
    if (!payload || !IsUserId(*payload)) return Invalid("not a user id");
    const std::string guest = *payload;
    std::lock_guard lock(mutex_);
    if (caller_.empty()) return Refuse("no one is signed in");
    if (guest == caller_) return Refuse("the account secures itself");
    // A caller whose own record is merely a moved marker counts as having no progress and may go
    // on.
    if (auto own = db_->Get(ProfileKey(caller_)); own && !IsMovedProfile(*own))
        return Refuse("the account has progress of its own");
    auto stored = db_->Get(ProfileKey(guest));
    // A guest already moved is answered like an unknown one, so the same progress can't be handed
    // out twice.
    if (!stored || IsMovedProfile(*stored)) return NotFound("no such guest");
    auto profile = engine::JsonMapper::Deserialize<PrefsData>(*stored);
    if (!profile) return Invalid("the guest's profile does not read");
    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return LocalAnswer::Fault("INTERNAL: no transaction");
    // The changes below are made to this copy; the stored text stays untouched until the writes.
    PrefsData moved = profile.take();
    RefreshJumpEventReset(moved);
    if (!KeepDivisionWeek(moved, error))
        return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    // Saving the profile and marking the guest's record as moved share one transaction. The ||
    // chain stops at the first failure, so Commit is reached when both writes succeeded.
    if (!SaveProfile(moved, error) || !db_->Put(ProfileKey(guest), MovedProfileText(caller_), error) ||
        !tx.Commit(error))
        return LocalAnswer::Fault("INTERNAL: the game server's store failed");
    return LocalAnswer::Reply(engine::JsonUtility::ToJson(moved));
}

LocalAnswer GameServer::SetFacebookId(const Payload& payload) {
    auto identity = ReadRecord<FacebookData>(payload);
    if (!identity || !IsSocialId(identity->id)) return Invalid("not a social network id");
    std::lock_guard lock(mutex_);
    // ChangeProfile is entered with mutex_ held. The new id replaces any earlier one.
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        profile.fbId = identity->id;
        return LocalAnswer::Reply("ok");
    });
}

}  // namespace server
