/*
 * Checks AES-128-CBC encryption of texts, and its base64 form, against results computed with
 * openssl, and fixes how bad input is reported. The string functions take the key from the source
 * that SetUp installs, while the byte functions get key and IV as arguments. Wrong arguments and
 * malformed base64 throw; well-formed data that does not decrypt gives the text keyError instead.
 */
#include <gtest/gtest.h>

#include "game/core/remote/Encryption.h"
#include "tests/support/EngineTest.h"

namespace {

// A key for tests only; the shipped key is a project parameter.
constexpr const char* kTestKey = "Kd7#pQ2v!mZ9xR4t";

// A view without a copy: the string must outlive the span, which is why the tests keep their keys
// in named variables.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class EncryptionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Encryption::SetPayloadKeySource([] { return std::string(kTestKey); });
    }
};

// Computed with: printf '%s' TEXT | openssl enc -aes-128-cbc -K <hex of key> -iv <hex of key> -base64 -A
TEST_F(EncryptionTest, MatchesOpensslKnownAnswersAndRoundTrips) {
    struct Case {
        std::string plain;
        std::string cipher;
    };
    const Case cases[] = {
        {R"({"time":[30,60,120]})", "o7IsYj3NFLCdnamoKvi4hQ6XfroCklgU+8K6Ltc3n7Y="},
        {"0123456789abcdef",
         "MFV2vtZgXeLt0J34ZBK3kEqwERmWlS+/lA9fPOjzdmI="},  // 16 bytes: a full padding block
        {"012345678901234", "0NMKMScs+/ipdoNjui59PA=="},   // 15 bytes: one block
        {"Grüße, Straße ✓", "fGDlL8obYkscw4OK4zPi5CFy4ojzcP4C1zP/ZuM4blY="},  // UTF-8, not ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Encryption::EncryptStringAES(c.plain), c.cipher);
        EXPECT_EQ(Encryption::EncryptStringAES(c.plain), c.cipher) << "fixed key and IV: deterministic";
        EXPECT_EQ(Encryption::DecryptStringAES(c.cipher), c.plain);
    }
    // Padding adds 1 to 16 bytes, so 16 bytes grow to 32 and 15 to 16. Base64 writes 4 characters
    // for each started group of 3 bytes: 11 groups make 44, and 6 make 24.
    EXPECT_EQ(Encryption::EncryptStringAES("0123456789abcdef").size(), 44u);
    EXPECT_EQ(Encryption::EncryptStringAES("012345678901234").size(), 24u);
    std::string key = kTestKey;
    EXPECT_EQ(Encryption::EncryptStringToBytes("0123456789abcdef", Bytes(key), Bytes(key)).size(), 32u);
}

TEST_F(EncryptionTest, BadArgumentsAreClearErrors) {
    std::string key = kTestKey;
    std::string shortKey = "only-15-bytes!!";
    // The message has to begin with the argument's name, so the comparison covers just that many
    // characters. An error of another type leaves the lambda and fails the test.
    auto expectArg = [](auto&& call, const std::string& name) {
        try {
            call();
            ADD_FAILURE() << "no error for " << name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, name.size()), name);
        }
    };
    expectArg([&] { Encryption::EncryptStringAES(""); }, "plainText");
    expectArg([&] { Encryption::EncryptStringToBytes("", Bytes(key), Bytes(key)); }, "plainText");
    expectArg([&] { Encryption::EncryptStringToBytes("x", {}, Bytes(key)); }, "key");
    expectArg([&] { Encryption::EncryptStringToBytes("x", Bytes(key), {}); }, "key");
    expectArg([&] { Encryption::EncryptStringToBytes("x", Bytes(shortKey), Bytes(key)); }, "key");
    expectArg([&] { Encryption::DecryptStringFromBytes({}, Bytes(key), Bytes(key)); }, "cipherText");
    // One whole block, so the cipher text's length is fine and the short IV is the cause. IV
    // errors are reported under the name key as well.
    std::vector<std::uint8_t> block(16, 1);
    expectArg([&] { Encryption::DecryptStringFromBytes(block, Bytes(key), Bytes(shortKey)); }, "key");
    expectArg([&] { Encryption::DecryptStringAES(""); }, "cipherText");

    // A missing or wrong-sized payload key setting is a set-up error, and the message
    // never carries the key.
    for (std::string bad : {std::string(), shortKey}) {
        Encryption::SetPayloadKeySource([bad] { return bad; });
        EXPECT_FALSE(Encryption::HasValidPayloadKey());
        try {
            Encryption::EncryptStringAES("x");
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            // std::invalid_argument is a std::logic_error too, so the setting's name in the
            // message is what tells this error from a bad argument.
            EXPECT_NE(std::string(e.what()).find("remote_payload_key"), std::string::npos);
            // Searching for an empty text succeeds at position 0, so the check makes sense just
            // for the 15-byte key.
            if (!bad.empty()) {
                EXPECT_EQ(std::string(e.what()).find(bad), std::string::npos);
            }
        }
    }
}

TEST_F(EncryptionTest, CipherTextsThatDoNotDecryptGiveKeyError) {
    auto good = Encryption::FromBase64("o7IsYj3NFLCdnamoKvi4hQ6XfroCklgU+8K6Ltc3n7Y=");
    std::string key = kTestKey;
    // Twenty of the 32 bytes: one block and a quarter.
    auto notWholeBlocks = std::vector<std::uint8_t>(good.begin(), good.begin() + 20);
    EXPECT_EQ(Encryption::DecryptStringFromBytes(notWholeBlocks, Bytes(key), Bytes(key)), "keyError");
    EXPECT_EQ(Encryption::DecryptStringAES(Encryption::ToBase64(notWholeBlocks)), "keyError");
    // Another key leaves the final block's padding broken.
    std::string otherKey = "another-key-16b!";
    EXPECT_EQ(Encryption::DecryptStringFromBytes(good, Bytes(otherKey), Bytes(otherKey)), "keyError");
}

TEST_F(EncryptionTest, Base64IsStrict) {
    // In order: a length that is no multiple of 4, a letter after padding, three padding signs, a
    // foreign character, five characters, leading padding, and padding in the middle.
    const std::string bad[] = {"abc", "ab=c", "a===", "ab$d", "abcd=", "=abc", "ab==cd=="};
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Encryption::FromBase64(text), Base64FormatError);
        EXPECT_THROW(Encryption::DecryptStringAES(text), Base64FormatError);
    }
    const std::pair<std::string, std::string> good[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& [plain, encoded] : good) {
        EXPECT_EQ(Encryption::ToBase64(Bytes(plain)), encoded);
        auto back = Encryption::FromBase64(encoded);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
    // Line breaks are the exception to the strict reading: they are skipped and do not count
    // towards the length.
    auto spaced = Encryption::FromBase64("Zm9v\r\nYg==");
    EXPECT_EQ(std::string(spaced.begin(), spaced.end()), "foob");
}

}  // namespace
