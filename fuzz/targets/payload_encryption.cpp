// The encrypted payload sections: a cipher text from outside decrypted with the payload
// key, and any text encrypted and decrypted again.
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "game/core/remote/Encryption.h"

namespace {

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string text(fuzz_support::Text(data, size));

    // As a cipher text.
    std::vector<std::uint8_t> bytes;
    bool base64 = true;
    try {
        bytes = Encryption::FromBase64(text);
    } catch (const Base64FormatError&) {
        base64 = false;
    }
    if (base64) {
        // Standard Base64 has one text per byte string, up to the unused bits of the last group.
        const std::string again = Encryption::ToBase64(bytes);
        FUZZ_CHECK(Encryption::FromBase64(again) == bytes, "Base64 did not read back its own text");
        FUZZ_CHECK(again.size() == WithoutSpaces(text).size(), "Base64 text of another length");
    }
    try {
        const std::string plain = Encryption::DecryptStringAES(text);
        FUZZ_CHECK(base64 && !bytes.empty(), "a text that is no cipher text decrypted");
        if (plain != "keyError" && !plain.empty()) {
            // One cipher text per plain text under a fixed key and IV.
            const std::string cipher = Encryption::EncryptStringAES(plain);
            FUZZ_CHECK(Encryption::FromBase64(cipher) == bytes,
                       "the plain text encrypts to another cipher text");
        }
    } catch (const Base64FormatError&) {
        FUZZ_CHECK(!base64, "a Base64 text was refused as none");
    } catch (const std::invalid_argument&) {
        FUZZ_CHECK(base64 && bytes.empty(), "a cipher text with bytes was refused as empty");
    }

    // As a plain text.
    if (!text.empty()) {
        const std::string cipher = Encryption::EncryptStringAES(text);
        FUZZ_CHECK(Encryption::DecryptStringAES(cipher) == text, "a text did not decrypt to itself");
    }
    return 0;
}
