#include <gtest/gtest.h>

#include "engine/net/WebRequest.h"
#include "game/services/sheets/auth/JWT.h"
#include "game/services/sheets/base/SheetSettings.h"
#include "sdk/sheets/SheetServiceStandIn.h"
#include "tests/sheets/SheetsRig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::GoogleDriveAccess::JWT;
using sdk::sheets::SheetServiceStandIn;
using sheets_testing::Account;

class StandInTest : public sheets_testing::SheetsTest {
public:
    using SheetsTest::UtcSeconds;
    // Both form fields are sent as given, so a test can pair a good assertion with a wrong grant
    // type or the right grant with a bad assertion. The finished request is returned, so its code
    // and text can be read at once.
    engine::WebRequest Post(const std::string& assertion,
                            const std::string& grant = SheetServiceStandIn::GrantType) {
        auto request = engine::WebRequest::PostForm(standIn().baseUrl() + SheetServiceStandIn::TokenPath,
                                                    {{"grant_type", grant}, {"assertion", assertion}});
        Send(request);
        return request;
    }
    void Send(engine::WebRequest& request) {
        request.Send();
        // Waiting for the transfer alone is not the end of it: a frame is stepped afterwards, and
        // only then is the request expected to report itself done. Callers can therefore read the
        // reply without pumping frames themselves.
        EXPECT_TRUE(request.WaitForTransfer(10));
        Step();
        EXPECT_TRUE(request.isDone());
    }
    // The token is taken by value, so signing leaves the caller's copy without certificate data.
    std::string Signed(JWT jwt) {
        jwt.SetCertData(Account().container());
        return jwt.Get();
    }
    // The baseline for the cases, still unsigned. Its lifetime of 3600 seconds is accepted, while
    // 3601 is refused below, so it sits right at the limit.
    JWT Valid() { return JWT(Account().issuer(), "s", sheets_testing::kAudience, UtcSeconds(), 3600); }
};

struct AssertionCase {
    const char* name;
    // A function rather than a ready string, because the assertion needs the running fixture's
    // clock, which does not exist yet when the cases are registered.
    std::function<std::string(StandInTest&)> assertion;
    long status;
};
// Found by GoogleTest through argument lookup, so a failing case is printed by its name instead of
// as raw bytes.
void PrintTo(const AssertionCase& c, std::ostream* os) { *os << c.name; }

class StandInAssertions : public StandInTest, public ::testing::WithParamInterface<AssertionCase> {};

TEST_P(StandInAssertions, AreCheckedBeforeATokenIsGiven) {
    auto reply = Post(GetParam().assertion(*this));
    // The reply text is added to the failure message, since the status alone does not tell which
    // check refused the assertion.
    EXPECT_EQ(reply.responseCode(), GetParam().status) << reply.text();
}

// Gives header.claim. with nothing after the last dot: the three-part shape of a token is kept,
// but the signature part is empty.
std::string Unsigned(const std::string& header, const std::string& claim) {
    return JWT::EncodeToBase64Url(header) + "." + JWT::EncodeToBase64Url(claim) + ".";
}

INSTANTIATE_TEST_SUITE_P(
    Assertions, StandInAssertions,
    ::testing::Values(AssertionCase{"valid", [](StandInTest& t) { return t.Signed(t.Valid()); }, 200},
                      AssertionCase{"alg none",
                                    [](StandInTest& t) {
                                        // The claim is the one of a valid token, so the refusal
                                        // can only come from the header's algorithm or the empty
                                        // signature.
                                        return Unsigned(R"({"alg":"none","typ":"JWT"})",
                                                        t.Valid().GetClaimJson());
                                    },
                                    400},
                      AssertionCase{"bad signature",
                                    [](StandInTest& t) {
                                        sdk::sheets::ThrowawayAccount other;
                                        auto jwt = t.Valid();
                                        // The other account's container is made under the first
                                        // account's password, so it can be opened with the
                                        // password in use and signing succeeds. The issuer stays
                                        // the known one; only the key differs.
                                        jwt.SetCertData(other.ContainerWithPassword(Account().password()));
                                        return jwt.Get();
                                    },
                                    400},
                      AssertionCase{"tampered claim",
                                    [](StandInTest& t) {
                                        std::string token = t.Signed(t.Valid());
                                        // The first and the last dot enclose the claim. In "h.c.s"
                                        // they are at 1 and 3, so the result is "h." plus the new
                                        // claim plus ".s": a well-formed token whose signature
                                        // belongs to another claim.
                                        const auto a = token.find('.'), b = token.rfind('.');
                                        auto other = t.Valid();
                                        other.SetUser("admin@x");
                                        return token.substr(0, a + 1) +
                                               JWT::EncodeToBase64Url(other.GetClaimJson()) + token.substr(b);
                                    },
                                    400},
                      AssertionCase{"wrong aud",
                                    [](StandInTest& t) {
                                        // Correctly signed and issued now by the known account, so
                                        // only the audience is wrong.
                                        return t.Signed(JWT(Account().issuer(), "s",
                                                            "https://elsewhere/token", t.UtcSeconds()));
                                    },
                                    400},
                      AssertionCase{"wrong iss",
                                    [](StandInTest& t) {
                                        // Signed with the known account's key but naming another
                                        // issuer, so a good signature is not enough by itself.
                                        return t.Signed(
                                            JWT("other@x", "s", sheets_testing::kAudience, t.UtcSeconds()));
                                    },
                                    400},
                      AssertionCase{"lifetime 0",
                                    [](StandInTest& t) {
                                        // With a lifetime of 0 the token would expire at the very
                                        // second it was issued.
                                        return t.Signed(JWT(Account().issuer(), "s",
                                                            sheets_testing::kAudience, t.UtcSeconds(), 0));
                                    },
                                    400},
                      AssertionCase{"lifetime 3601",
                                    [](StandInTest& t) {
                                        // One second more than the accepted 3600 pins the upper
                                        // limit exactly.
                                        return t.Signed(JWT(Account().issuer(), "s",
                                                            sheets_testing::kAudience, t.UtcSeconds(), 3601));
                                    },
                                    400},
                      AssertionCase{"issued 6 minutes ago",
                                    [](StandInTest& t) {
                                        // 360 seconds is 6 minutes, so this token is refused for
                                        // its age although its signature, issuer and audience are
                                        // right.
                                        return t.Signed(JWT(Account().issuer(), "s",
                                                            sheets_testing::kAudience, t.UtcSeconds() - 360));
                                    },
                                    400},
                      AssertionCase{"not a token", [](StandInTest&) { return std::string("abc"); }, 400}),
    testing_support::CaseName());

TEST_F(StandInTest, TheGrantTypeMustBeTheBearerGrant) {
    // The assertion is a valid one, which leaves the grant type as the only reason for the 400.
    auto reply = Post(Signed(Valid()), "password");
    EXPECT_EQ(reply.responseCode(), 400);
}

TEST_F(StandInTest, ExportsNeedALiveTokenAndAKnownTab) {
    standIn().AddTab("doc", "7", "a\tb\n1\t2\n");
    auto token = Post(Signed(Valid()));
    const std::string text = token.text();
    const auto start = text.find("ya29.");
    ASSERT_NE(start, std::string::npos);
    // The token runs from its prefix up to the next double quote of the JSON reply. The second
    // argument of substr is a length, hence the subtraction of start. The assertion above stops
    // the test first if the prefix is missing.
    const std::string access = text.substr(start, text.find('"', start) - start);

    auto get = [&](const std::string& query, const std::string& bearer) {
        auto request = engine::WebRequest::Get(standIn().baseUrl() + SheetServiceStandIn::ExportPath + query);
        // An empty bearer leaves the header out altogether, so a missing header can be tested
        // apart from a wrong token.
        if (!bearer.empty()) request.SetRequestHeader("Authorization", "Bearer " + bearer);
        Send(request);
        return std::make_pair(request.responseCode(), request.text());
    };
    EXPECT_EQ(get("?id=doc&gid=7&exportFormat=tsv", access),
              std::make_pair(200L, std::string("a\tb\n1\t2\n")));
    // The token is still live here, so the 404 speaks of the tab and not of the sign-in.
    EXPECT_EQ(get("?id=doc&gid=8&exportFormat=tsv", access).first, 404);
    EXPECT_EQ(get("?id=doc&gid=7&exportFormat=tsv", "").first, 401);
    EXPECT_EQ(get("?id=doc&gid=7&exportFormat=tsv", "ya29.made-up").first, 401);
    // The same token that fetched the tab above must now get 401. This has to come after the other
    // requests, which need it live.
    standIn().ExpireTokens();
    EXPECT_EQ(get("?id=doc&gid=7&exportFormat=tsv", access).first, 401);

    // The log may name paths, documents and statuses, but neither this token nor anything with the
    // token prefix, which also covers the made-up one.
    for (const auto& line : standIn().Log()) {
        EXPECT_EQ(line.find(access), std::string::npos) << line;
        EXPECT_EQ(line.find("ya29"), std::string::npos) << line;
    }
    // Entries are in request order: the token post came first and the successful export second.
    EXPECT_EQ(standIn().Log().front(), "POST /oauth2/v3/token 200");
    EXPECT_EQ(standIn().Log()[1], "GET /spreadsheets/export id=doc gid=7 200");
}

}  // namespace
