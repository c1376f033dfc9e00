/*
 * Checks the signed tokens used for sign-in: the exact claim text, the signature, the errors for
 * unusable key containers, and the base64url coding. Signatures are verified with OpenSSL
 * directly, so the signing code is not judged by itself. The key comes from a shared test account,
 * and its password reaches the code through a source that the fixture installs.
 */
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "game/services/sheets/auth/JWT.h"
#include "game/services/sheets/base/SheetSettings.h"
#include "tests/sheets/SheetsRig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::GoogleDriveAccess::JWT;
using QEL::GoogleDriveAccess::KeyContainer;
using QEL::GoogleDriveAccess::KeyError;
using QEL::GoogleDriveAccess::SheetSettings;
using sheets_testing::Account;

// Checks an RSA signature over SHA-256. A public key that does not parse gives false, and only a
// result of exactly 1 counts as valid, since OpenSSL reports a mismatch as 0 and may report errors
// as negative values.
bool Verifies(const std::string& publicKeyPem, const std::string& input,
              const std::vector<std::uint8_t>& signature) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return key && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
}

class JwtTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reads password_ at the time of each call, so a test can still change or clear it after
        // SetUp.
        SheetSettings::Current().SetPasswordSource([this] { return password_; });
    }
    std::optional<std::string> password_ = Account().password();
};

TEST_F(JwtTest, HeaderAndClaimBytesForAFixedIssueTime) {
    // The user holds quotes and what looks like a second iss claim; escaping has to keep all of it
    // inside one string. The expiry is the issue time plus the lifetime: 1767225600 + 1800 =
    // 1767227400.
    JWT jwt("svc\"}, \"iss\": \"evil@x", "scope-a scope-b", "https://oauth2.example/token", 1767225600, 1800);
    EXPECT_EQ(
        jwt.GetClaimJson(),
        R"({"iss":"svc\"}, \"iss\": \"evil@x","scope":"scope-a scope-b","aud":"https://oauth2.example/token",)"
        R"("exp":1767227400,"iat":1767225600})");
    jwt.SetCertData(Account().container());
    const std::string token = jwt.Get();
    // The token is header, claims and signature joined by two dots, each part encoded on its own.
    const auto firstDot = token.find('.');
    const auto secondDot = token.find('.', firstDot + 1);
    ASSERT_NE(secondDot, std::string::npos);
    EXPECT_EQ(JWT::DecodeFromBase64Url(token.substr(0, firstDot)), R"({"alg":"RS256","typ":"JWT"})");
    EXPECT_EQ(JWT::DecodeFromBase64Url(token.substr(firstDot + 1, secondDot - firstDot - 1)),
              jwt.GetClaimJson());
    auto signature = JWT::DecodeBytesFromBase64Url(token.substr(secondDot + 1));
    ASSERT_TRUE(signature);
    // 256 bytes is the signature length of a 2048-bit RSA key.
    EXPECT_EQ(signature->size(), 256u);
    // The signature covers the encoded header and claims with the dot between them, not the
    // decoded JSON. One added character has to make it fail.
    EXPECT_TRUE(Verifies(Account().publicKeyPem(), token.substr(0, secondDot), *signature));
    EXPECT_FALSE(Verifies(Account().publicKeyPem(), token.substr(0, secondDot) + "x", *signature));
}

TEST_F(JwtTest, TheParametersGiveTheClaimsAndTheLifetime) {
    QEL::GoogleDriveAccess::JWTParams params{"u@x", "s", "a", 600, "key.p12"};
    JWT jwt(params);
    // Fixes the issue time so that the claims are predictable: 100 + 600 gives an expiry of 700.
    jwt.issueSeconds = 100;
    EXPECT_EQ(jwt.GetClaimJson(), R"({"iss":"u@x","scope":"s","aud":"a","exp":700,"iat":100})");
    // The fourth argument is the issue time; with the lifetime left out, the default applies.
    EXPECT_EQ(JWT("u", "s", "a", 5).expireSeconds, JWT::DefaultExpirationSeconds);
    jwt.SetUser("v").SetScope("t");
    EXPECT_EQ(jwt.GetClaimJson(), R"({"iss":"v","scope":"t","aud":"a","exp":700,"iat":100})");
    EXPECT_EQ(params.ToString(), "[JWTParams: user=u@x, scope=s, aud=a, expireSeconds=600, keyPath=key.p12]");
}

struct KeyCase {
    const char* name;
    // A function, so the bytes are fetched when the test runs and not when the cases are
    // registered.
    std::function<std::vector<std::uint8_t>()> container;
    std::optional<std::string> password;
    std::string error;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class JwtKeyErrors : public JwtTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(JwtKeyErrors, ThrowAKeyErrorThatNeverHoldsThePassword) {
    const KeyCase& c = GetParam();
    password_ = c.password;
    JWT jwt("u", "s", "a", 1);
    // Bad bytes are accepted here and reported only by Get, as this call stands outside the try
    // block.
    jwt.SetCertData(c.container());
    try {
        (void)jwt.Get();
        FAIL() << "no error";
    } catch (const KeyError& error) {
        EXPECT_EQ(std::string(error.what()), c.error);
        // Looks for the account's real password, which two of the cases do supply.
        EXPECT_EQ(std::string(error.what()).find(Account().password()), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, JwtKeyErrors,
    ::testing::Values(KeyCase{"no bytes", [] { return std::vector<std::uint8_t>(); }, Account().password(),
                              "the key container is empty"},
                      KeyCase{"not pkcs12",
                              [] {
                                  return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'};
                              },
                              Account().password(), "the key container is not a PKCS#12 file"},
                      KeyCase{"wrong password", [] { return Account().container(); },
                              std::string("not-the-password"),
                              "the password does not open the key container (or the container is damaged)"},
                      KeyCase{"no password set", [] { return Account().container(); }, std::nullopt,
                              "no password for the key container (set KORDAVIN_SHEETS_KEY_PASSWORD)"}),
    testing_support::CaseName());

TEST_F(JwtTest, AnOlderContainerOpensThroughTheLegacyProvider) {
    std::unique_ptr<sdk::sheets::ThrowawayAccount> legacy;
    try {
        // The flag asks for the older container format. If such an account cannot be made here the
        // test is skipped, but a failure to open the container afterwards still fails it.
        legacy = std::make_unique<sdk::sheets::ThrowawayAccount>("old@x", true);
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    auto container = KeyContainer::Open(legacy->container(), legacy->password());
    const auto signature = container.SignRs256("abc");
    EXPECT_TRUE(Verifies(legacy->publicKeyPem(), "abc", signature));
}

struct Base64Case {
    const char* name;
    std::string text;
    std::string encoded;
};
void PrintTo(const Base64Case& c, std::ostream* os) { *os << c.name; }

class Base64UrlTest : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64UrlTest, EncodesWithoutPaddingAndDecodesBack) {
    EXPECT_EQ(JWT::EncodeToBase64Url(GetParam().text), GetParam().encoded);
    EXPECT_EQ(JWT::DecodeFromBase64Url(GetParam().encoded), GetParam().text);
}

// The padding cases are named after the number of equals signs left out. The bytes fb ef split
// into the six-bit values 62, 62 and 60, giving two minus signs and an 8; ff ff gives 63, 63 and
// 60, so two underscores and an 8.
INSTANTIATE_TEST_SUITE_P(Texts, Base64UrlTest,
                         ::testing::Values(Base64Case{"empty", "", ""},
                                           Base64Case{"padding 0", "abc", "YWJj"},
                                           Base64Case{"padding 1", "ab", "YWI"},
                                           Base64Case{"padding 2", "a", "YQ"},
                                           Base64Case{"minus for plus", "\xfb\xef", "--8"},
                                           Base64Case{"underscore for slash", "\xff\xff", "__8"}),
                         testing_support::CaseName());

// Covers padding, the plus and slash of ordinary base64, a space, bytes outside ASCII, and lengths
// of 1 and 5. A single leftover character carries six bits, too few for a byte.
TEST(Base64UrlBadText, FailsWithoutThrowing) {
    for (const char* bad : {"YWJj=", "YW+j", "YW/j", "Y", "YWJjZ", "YW Jj", "ÿÿ"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(JWT::DecodeFromBase64Url(bad), std::nullopt);
    }
}

}  // namespace
