/*
 * Checks which stored profile each account rule reads and changes. Rules run through the game
 * server on behalf of a named caller, and the tests then compare the profiles of the caller and of
 * the others. Login creates or returns a profile, securing moves a guest's profile to a new
 * account, and the social id rule writes one field of the caller's. The soft balance serves as the
 * mark by which a profile is recognised after a move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "sdk/auth/Auth.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using sdk::backend::LocalAnswer;
using Kind = sdk::backend::LocalAnswer::Kind;

class AccountRulesTest : public testing_support::GameServerTest {
protected:
    // The rules themselves take no user id; the caller named here decides whose profile they work
    // on.
    LocalAnswer As(const std::string& caller, const std::function<LocalAnswer()>& rule) {
        return gameServer->Call(caller, rule);
    }
    LocalAnswer Login(const std::string& caller) {
        return As(caller, [&] { return gameServer->Login(); });
    }
    LocalAnswer Secure(const std::string& caller, std::optional<std::string> guest) {
        return As(caller, [&] { return gameServer->SecureAccount(guest); });
    }
    // Gives `caller` a profile of its own with `soft`.
    void Own(const std::string& caller, float soft) {
        // Login comes first because a user who never logged in has no profile, and the dereference
        // below needs one. PutProfile takes no id, so the current user is switched to the caller
        // before the write and stays switched afterwards. A failed ASSERT leaves this helper but
        // not the test that called it.
        ASSERT_EQ(Login(caller).kind, Kind::Reply);
        PrefsData profile = *gameServer->ProfileOf(caller);
        profile.soft = soft;
        sdk::auth::Auth::DefaultInstance().SetCurrentUser(sdk::auth::User{caller, false, "playgames"});
        std::string error;
        EXPECT_TRUE(gameServer->PutProfile(profile, error)) << error;
    }
    // Gives -1 for a reply that is not a profile, a balance that no test here expects.
    static float SoftOf(const LocalAnswer& answer) {
        auto profile = engine::JsonMapper::Deserialize<PrefsData>(answer.text);
        return profile ? profile.value().soft : -1.0f;
    }
};

TEST_F(AccountRulesTest, ANewUserGetsTheFinishedProfileAndAKnownUserItsOwn) {
    EXPECT_FALSE(gameServer->ProfileOf("anon-1"));
    const LocalAnswer fresh = Login("anon-1");
    ASSERT_EQ(fresh.kind, Kind::Reply);
    // The starting balance is taken from the first login instead of written down, so the test
    // survives a change of the starting profile.
    const float seeded = SoftOf(fresh);
    ASSERT_TRUE(gameServer->ProfileOf("anon-1"));

    Own("anon-1", 1234.0f);
    Own("pg-2", 50.0f);
    EXPECT_FLOAT_EQ(SoftOf(Login("anon-1")), 1234.0f);
    EXPECT_FLOAT_EQ(SoftOf(Login("pg-2")), 50.0f);
    EXPECT_FLOAT_EQ(SoftOf(Login("so-3")), seeded) << "another new user starts where every new one does";

    // The balances checked after this have to come from storage, not from the memory of the server
    // that wrote them.
    Reopen();
    EXPECT_FLOAT_EQ(SoftOf(Login("anon-1")), 1234.0f) << "kept across a restart";
    EXPECT_FLOAT_EQ(SoftOf(Login("pg-2")), 50.0f);
}

TEST_F(AccountRulesTest, EveryRuleChangesTheCallersProfileOnly) {
    Own("anon-1", 100.0f);
    Own("pg-2", 100.0f);
    const LocalAnswer bought =
        As("pg-2", [&] { return gameServer->SetFacebookId(R"({"id":"5551234","name":"A"})"); });
    ASSERT_EQ(bought.kind, Kind::Reply) << bought.text;
    EXPECT_EQ(gameServer->ProfileOf("pg-2")->fbId, "5551234");
    // This account has a profile too, so an id written to the wrong one would be seen.
    EXPECT_EQ(gameServer->ProfileOf("anon-1")->fbId, std::string());
}

// Who secures which guest, and what each account holds after.
struct SecureCase {
    const char* name;
    // When true, so-9 already has progress that a move would overwrite, so the move must be
    // refused.
    bool callerOwnsAProfile;
    const char* guestId;  // the payload
    // The stored profile belongs to "anon-1" whatever guestId says. The cases with an empty or
    // malformed id therefore run while a real guest exists that must stay untouched.
    bool guestSignedIn;   // the guest has a stored profile
    bool securedBefore;   // the same guest was secured by another account first
    bool moved;
};

// The test framework finds this by name and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const SecureCase& c, std::ostream* os) { *os << c.name; }

class SecureAccountTest : public AccountRulesTest, public testing::WithParamInterface<SecureCase> {};

TEST_P(SecureAccountTest, TheGuestsProfileMovesToANewAccountOnlyOnce) {
    const SecureCase& c = GetParam();
    if (c.guestSignedIn) Own("anon-1", 777.0f);
    if (c.callerOwnsAProfile) Own("so-9", 5.0f);
    // An earlier secure by pg-8 takes the guest's profile away, so the attempt by so-9 finds
    // nothing left to move.
    if (c.securedBefore) {
        ASSERT_EQ(Secure("pg-8", std::string("anon-1")).kind, Kind::Reply);
    }
    // Both snapshots are taken after the setup and before the call, so a refusal can be compared
    // with the exact state it met. When the caller names itself they describe the same account.
    const auto guestBefore = gameServer->ProfileOf(c.guestId);
    const auto callerBefore = gameServer->ProfileOf("so-9");

    const LocalAnswer answer = Secure("so-9", std::string(c.guestId));

    if (c.moved) {
        ASSERT_EQ(answer.kind, Kind::Reply) << answer.text;
        EXPECT_FLOAT_EQ(SoftOf(answer), 777.0f);
        EXPECT_FLOAT_EQ(gameServer->ProfileOf("so-9")->soft, 777.0f);
        // The profile is moved, not copied: were it left behind, a second account could secure the
        // same guest and double the balance.
        EXPECT_FALSE(gameServer->ProfileOf("anon-1")) << "a moved guest is gone";
        // A later login must find the moved profile and not start a new one.
        EXPECT_FLOAT_EQ(SoftOf(Login("so-9")), 777.0f);
    } else {
        EXPECT_EQ(answer.kind, Kind::Fault);
        // Presence is compared before the balance, because a profile may be absent on both sides
        // and only an existing one can be dereferenced.
        EXPECT_EQ(gameServer->ProfileOf(c.guestId).has_value(), guestBefore.has_value());
        if (guestBefore) {
            EXPECT_FLOAT_EQ(gameServer->ProfileOf(c.guestId)->soft, guestBefore->soft);
        }
        EXPECT_EQ(gameServer->ProfileOf("so-9").has_value(), callerBefore.has_value());
        if (callerBefore) {
            EXPECT_FLOAT_EQ(gameServer->ProfileOf("so-9")->soft, callerBefore->soft);
        }
    }
}

// The names become part of the test names, so they hold letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecureAccountTest,
    testing::Values(SecureCase{"AGuestIntoANewAccountMoves", false, "anon-1", true, false, true},
                    SecureCase{"AnAccountWithItsOwnProgressIsRefused", true, "anon-1", true, false, false},
                    SecureCase{"AGuestThatNeverSignedInIsRefused", false, "anon-404", false, false, false},
                    SecureCase{"AGuestSecuredAlreadyIsRefused", false, "anon-1", true, true, false},
                    SecureCase{"TheCallerItselfIsRefused", false, "so-9", false, false, false},
                    SecureCase{"NoIdIsRefused", false, "", true, false, false},
                    SecureCase{"AnIdThatIsNoIdIsRefused", false, "anon-1\"; drop", true, false, false}),
    [](const testing::TestParamInfo<SecureCase>& info) { return std::string(info.param.name); });

TEST_F(AccountRulesTest, RecoveryToAnotherProviderSignsIntoThatAccountsOwnProfile) {
    Own("anon-1", 10.0f);
    ASSERT_EQ(Secure("pg-2", std::string("anon-1")).kind, Kind::Reply);
    // Neither account has been seen before, so both start with the same balance and nothing of the
    // guest's 10 has leaked into them.
    EXPECT_FLOAT_EQ(SoftOf(Login("so-3")), SoftOf(Login("so-4"))) << "a fresh account";
    // The two providers now hold different balances, 10 and 999, so a login that returned the
    // wrong one could not pass.
    Own("so-3", 999.0f);
    EXPECT_FLOAT_EQ(SoftOf(Login("pg-2")), 10.0f) << "back to the secured account's balances";
    EXPECT_FLOAT_EQ(SoftOf(Login("so-3")), 999.0f);
}

struct SocialIdCase {
    const char* name;
    const char* payload;
    bool accepted;
};

void PrintTo(const SocialIdCase& c, std::ostream* os) { *os << c.name; }

class SocialIdTest : public AccountRulesTest, public testing::WithParamInterface<SocialIdCase> {};

TEST_P(SocialIdTest, OnlyAnAllDigitIdReachesTheCallersProfile) {
    const SocialIdCase& c = GetParam();
    // Gives the caller a stored profile, which the final check dereferences even when the payload
    // is refused.
    Own("so-1", 1.0f);
    const LocalAnswer answer =
        As("so-1", [&] { return gameServer->SetFacebookId(std::optional<std::string>(c.payload)); });
    EXPECT_EQ(answer.kind == Kind::Reply, c.accepted) << answer.text;
    // Each accepted case must carry the id 10203040, since the expected text is fixed here. A
    // refusal has to leave the field empty.
    EXPECT_EQ(gameServer->ProfileOf("so-1")->fbId, c.accepted ? "10203040" : "");
}

// "NotARecord" is all digits and valid JSON, yet refused: the id must be a field of an object.
INSTANTIATE_TEST_SUITE_P(Ids, SocialIdTest,
                         testing::Values(SocialIdCase{"Digits", R"({"id":"10203040","name":"Ana"})", true},
                                         SocialIdCase{"Letters", R"({"id":"10a03040","name":"Ana"})", false},
                                         SocialIdCase{"Empty", R"({"id":"","name":"Ana"})", false},
                                         SocialIdCase{"NotARecord", "10203040", false}),
                         [](const testing::TestParamInfo<SocialIdCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
