#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Preferences.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "tests/sheets/SheetsRig.h"
#include "tests/support/CaseNames.h"

namespace {

namespace fs = std::filesystem;
using QEL::GoogleDriveAccess::AccessTokenInfo;
using QEL::GoogleDriveAccess::AuthManager;
using QEL::GoogleDriveAccess::AuthStatus;
using sdk::sheets::SheetServiceStandIn;

class AuthManagerTest : public sheets_testing::SheetsTest {
protected:
    // Looks the instance up on every call, so no test keeps a reference across RestartTool.
    AuthManager& Auth() { return *AuthManager::Instance(); }
    // Asks for a sign-in and runs until it has ended.
    void SignIn() {
        Auth().RequestAuth();
        ASSERT_TRUE(Pump([&] { return Auth().Status != AuthStatus::Authing; }));
    }
    // A missing entry and an empty one both read as an empty text.
    std::string StoredToken() {
        return engine::CredentialStore::Get(AccessTokenInfo::TokenPrefsKey).value_or("");
    }
};

// Declared ahead because the case's arrange function takes the fixture, while the fixture is
// itself parameterized by the case.
class AuthFailures;
struct FailCase {
    const char* name;
    std::function<void(AuthFailures&)> arrange;
    std::string reason;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// The arrange functions are lambdas outside the class, so the inherited members they use are made
// public here.
class AuthFailures : public AuthManagerTest, public ::testing::WithParamInterface<FailCase> {
public:
    void Arrange() { GetParam().arrange(*this); }
    using SheetsTest::settingsFolder;
    using SheetsTest::standIn;
    using SheetsTest::WriteJwtParams;
};

// The first sign-in succeeds so that a real token is in memory and in storage. Without it, the
// checks that no token is left would pass even if a failure cleared nothing.
TEST_P(AuthFailures, EndInAuthFailedWithTheReasonAndNoToken) {
    SignIn();
    ASSERT_EQ(Auth().Status, AuthStatus::Authd);
    Arrange();
    SignIn();
    EXPECT_EQ(Auth().Status, AuthStatus::AuthFailed);
    EXPECT_EQ(Auth().AuthFailureReason, GetParam().reason);
    EXPECT_FALSE(Auth().IsTokenValid());
    EXPECT_FALSE(Auth().AccessToken);
    EXPECT_EQ(StoredToken(), "");
    EXPECT_FALSE(engine::Preferences::HasKey(AccessTokenInfo::TokenExpPrefsKey));
}

// The reason's prefix tells where the sign-in broke. An HTTP error carries the status line, a
// reply without a usable token carries the whole body, and a key that does not load carries the
// key's own message.
INSTANTIATE_TEST_SUITE_P(
    Replies, AuthFailures,
    ::testing::Values(
        FailCase{"server error",
                 [](AuthFailures& t) { t.standIn().SetStatus(SheetServiceStandIn::TokenPath, 500); },
                 "WWW error:\nHTTP/1.1 500 Internal Server Error"},
        FailCase{"refused assertion",
                 [](AuthFailures& t) {
                     // The audience and key are the account's own but the user is not, and the
                     // service answers with a 400.
                     t.WriteJwtParams(R"({"user":"someone@else","scope":"s","aud":")" +
                                      std::string(sheets_testing::kAudience) +
                                      R"(","expireSeconds":3600,"keyPath":")" +
                                      sheets_testing::Account().keyPath().string() + R"("})");
                 },
                 "WWW error:\nHTTP/1.1 400 Bad Request"},
        FailCase{"no access token",
                 [](AuthFailures& t) {
                     t.standIn().SetRawBody(SheetServiceStandIn::TokenPath, R"({"token_type":"Bearer"})");
                 },
                 "No token returned:\n{\"token_type\":\"Bearer\"}"},
        FailCase{"token not a text",
                 [](AuthFailures& t) {
                     t.standIn().SetRawBody(SheetServiceStandIn::TokenPath, R"({"access_token":5})");
                 },
                 "No token returned:\n{\"access_token\":5}"},
        FailCase{"not json",
                 [](AuthFailures& t) {
                     t.standIn().SetRawBody(SheetServiceStandIn::TokenPath, "<html>down</html>");
                 },
                 "No token returned:\n<html>down</html>"},
        FailCase{
            "bad key",
            [](AuthFailures& t) {
                // The file exists but is no container, so the failure comes from parsing it and
                // not from reading it. The relative keyPath below names this same file under the
                // settings folder.
                ASSERT_TRUE(
                    engine::WriteFileAtomically(t.settingsFolder() / "AuthParams" / "key.p12", "junk"));
                t.WriteJwtParams(
                    R"({"user":"u","scope":"s","aud":"a","expireSeconds":3600,"keyPath":"AuthParams/key.p12"})");
            },
            "Key error: the key container is not a PKCS#12 file"},
        FailCase{
            "missing key file",
            [](AuthFailures& t) {
                t.WriteJwtParams(
                    R"({"user":"u","scope":"s","aud":"a","expireSeconds":3600,"keyPath":"nowhere.p12"})");
            },
            "Key error: the key file named by keyPath cannot be read"}),
    testing_support::CaseName());

// Neither refusal contacts the token service, so there is no ground to give up a token that was
// good before. RequestAuth settles both before it returns, which is why no frames are pumped after
// it.
TEST_F(AuthManagerTest, WithoutNetOrParametersTheTokenIsKept) {
    SignIn();
    ASSERT_EQ(Auth().Status, AuthStatus::Authd);
    const std::string token = StoredToken();
    ASSERT_FALSE(token.empty());

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Auth().RequestAuth();
    EXPECT_EQ(Auth().Status, AuthStatus::AuthFailed);
    EXPECT_EQ(Auth().AuthFailureReason, "No net");
    // The status alone blocks requests here, although the token is still held.
    EXPECT_FALSE(Auth().IsReadyToRequest());
    ASSERT_TRUE(Auth().AccessToken);
    EXPECT_EQ(Auth().AccessToken->Token, token);
    EXPECT_EQ(StoredToken(), token);

    // With the network back, the parameters are all that is left to fail.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // An empty file, broken JSON and a user of the wrong type with the other fields absent all
    // give the same reason, as does the removed file further down.
    for (const char* params : {"", "{not json", R"({"user":5})"}) {
        SCOPED_TRACE(params);
        WriteJwtParams(params);
        Auth().RequestAuth();
        EXPECT_EQ(Auth().Status, AuthStatus::AuthFailed);
        EXPECT_EQ(Auth().AuthFailureReason, "No JWT params");
        EXPECT_EQ(StoredToken(), token);
    }
    fs::remove(settingsFolder() / "AuthParams" / "jwtParams.json");
    Auth().RequestAuth();
    EXPECT_EQ(Auth().AuthFailureReason, "No JWT params");
    // The one token is from the sign-in at the top; none of the refused requests reached the
    // service.
    EXPECT_EQ(standIn().TokensIssued(), 1);
}

TEST_F(AuthManagerTest, ASuccessSignsInRaisesTheEventAndSaves) {
    int raised = 0;
    auto subscription = AuthManager::AccessTokenRefreshedEvent().Subscribe([&] { ++raised; });
    EXPECT_EQ(Auth().Status, AuthStatus::NotAuthd);
    Auth().RequestAuth();
    // The status changes within the call, before any frame has run.
    EXPECT_EQ(Auth().Status, AuthStatus::Authing);
    EXPECT_FALSE(Auth().IsReadyToRequest());
    ASSERT_TRUE(Pump([&] { return Auth().Status != AuthStatus::Authing; }));
    EXPECT_EQ(Auth().Status, AuthStatus::Authd);
    EXPECT_EQ(Auth().AuthFailureReason, "");
    EXPECT_TRUE(Auth().IsTokenValid());
    EXPECT_EQ(raised, 1);
    // The local expiry is an hour after the request started, whatever the reply says.
    EXPECT_EQ((Auth().AccessToken->ExpirationDate - Auth().requestDate).ticks(),
              3600 * engine::TimeSpan::TicksPerSecond);
    EXPECT_EQ(StoredToken(), Auth().AccessToken->Token);
    // The expiry is stored as a decimal count of ticks, the form in which a restart reads it back.
    EXPECT_EQ(engine::Preferences::GetString(AccessTokenInfo::TokenExpPrefsKey),
              std::to_string(Auth().AccessToken->ExpirationDate.ticks()));
    EXPECT_EQ(standIn().TokensIssued(), 1);
}

TEST_F(AuthManagerTest, ARestoredTokenExpiresWhenItsTimeIsUp) {
    // Saved directly, so the restarted tool finds a token with 100 seconds left and needs no
    // sign-in.
    AccessTokenInfo("restored-token", engine::DateTime::Now().AddSeconds(100)).SaveToPrefs();
    RestartTool();
    // A frame lasts half a second here.
    clock().SetFrameDelta(0.5);
    ASSERT_EQ(Auth().Status, AuthStatus::Authd);
    EXPECT_EQ(Auth().AccessToken->Token, "restored-token");
    EXPECT_EQ(Auth().AccessToken->ExpirationSeconds(), 100);
    // At half a second a frame, 199 frames are 99.5 seconds and the token still holds. Frame 200
    // reaches 100 seconds exactly, and that already counts as expired.
    Step(199);
    EXPECT_EQ(Auth().Status, AuthStatus::Authd);
    Step(1);
    EXPECT_EQ(Auth().Status, AuthStatus::AuthExpired);
    EXPECT_FALSE(Auth().AccessToken);
    EXPECT_EQ(StoredToken(), "");
    EXPECT_FALSE(engine::Preferences::HasKey(AccessTokenInfo::TokenExpPrefsKey));
}

TEST_F(AuthManagerTest, AStoredTokenThatExpiredOrDoesNotReadIsNone) {
    struct Stored {
        const char* name;
        std::string token;
        std::string expiry;
    };
    // Each case spoils one part of the stored pair: an expiry one tick in the past, one that is no
    // number, one that is empty, or an empty token whose expiry is still 1000 seconds ahead.
    const auto now = engine::DateTime::Now().ticks();
    const std::vector<Stored> cases = {
        {"expired", "old-token", std::to_string(now - 1)},
        {"expiry not a number", "some-token", "soon"},
        {"no expiry", "some-token", ""},
        {"empty token", "", std::to_string(now + 1000 * engine::TimeSpan::TicksPerSecond)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::CredentialStore::Set(AccessTokenInfo::TokenPrefsKey, c.token);
        engine::Preferences::SetString(AccessTokenInfo::TokenExpPrefsKey, c.expiry);
        engine::Preferences::Save();
        RestartTool();
        // A token turned down at start gives NotAuthd; AuthExpired is the status for one that runs
        // out while in use.
        EXPECT_EQ(Auth().Status, AuthStatus::NotAuthd);
        EXPECT_FALSE(Auth().AccessToken);
        // The rejected token is also erased, so it is not met again at the next start.
        EXPECT_EQ(StoredToken(), "");
    }
}

TEST_F(AuthManagerTest, FailureReasonsAreCappedAt1000Characters) {
    // The body is no token reply, so the reason would be its prefix plus 3000 characters. The cap
    // applies to the whole text, prefix included.
    standIn().SetRawBody(SheetServiceStandIn::TokenPath, std::string(3000, 'x'));
    SignIn();
    EXPECT_EQ(Auth().AuthFailureReason.size(), 1000u);
}

}  // namespace
