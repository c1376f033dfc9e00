/*
 * Encrypts text with AES-128-CBC through OpenSSL and carries the bytes as Base64, and does the
 * reverse. EncryptStringAES and DecryptStringAES fetch the payload key from a replaceable source
 * on each call and pass it as both key and IV to the byte-level functions, which check the sizes
 * and run the cipher. The source sits in a static slot that a registered reset sets back to the
 * project parameter. A failed encryption throws, whereas a cipher failure while decrypting gives
 * the text "keyError".
 */
#include "game/core/remote/Encryption.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "engine/core/StaticReset.h"
#include "game/core/base/ParameterManager.h"

namespace {

// The shipped key is a project parameter; a build without it has no payload key.
std::string DefaultKeySource() {
    auto& parameters = QEL::ProjectPluginParameters::ParameterManager::Instance();
    if (!parameters.Has(Encryption::kPayloadKeyParameter)) return {};
    return parameters.Get(Encryption::kPayloadKeyParameter);
}

// The function-local static is built on first use, so the slot exists whichever code reaches it
// first, other static initialisers included.
Encryption::KeySource& KeySourceSlot() {
    static Encryption::KeySource source = DefaultKeySource;
    return source;
}

const bool kKeySourceReset = engine::RegisterStaticReset([] { KeySourceSlot() = DefaultKeySource; });

// Frees the context on every way out of the functions below, exceptions included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

void CheckKey(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.empty() || iv.empty()) throw std::invalid_argument("key");
    if (key.size() != Encryption::kKeySize || iv.size() != Encryption::kKeySize) {
        throw std::invalid_argument("key: AES-128 takes a 16-byte key and a 16-byte IV");
    }
}

// The payload key's bytes; the key itself never appears in the error.
std::string PayloadKey() {
    // A source set to an empty function counts as a missing key and ends in the exception below
    // instead of std::bad_function_call.
    auto& source = KeySourceSlot();
    std::string key = source ? source() : std::string{};
    if (key.size() != Encryption::kKeySize) {
        throw std::logic_error(std::string("Encryption: the payload key setting \"") +
                               Encryption::kPayloadKeyParameter + "\" is missing or not 16 bytes");
    }
    return key;
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: a value from 0 to 63, or -1 for a character outside it, '=' included.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void Encryption::SetPayloadKeySource(KeySource source) { KeySourceSlot() = std::move(source); }

// Asks the source afresh and returns false for a wrong size instead of throwing, so FbRemoteConfig
// can test the key once per load and skip encryption without it.
bool Encryption::HasValidPayloadKey() {
    auto& source = KeySourceSlot();
    return source && source().size() == kKeySize;
}

std::string Encryption::ToBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Each started group of three bytes gives four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes: "Man" is
        // 0x4D616E, which gives 19, 22, 5 and 46, so "TWFu".
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t n = bytes[i] << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Encryption::FromBase64(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) clean += c;
    }
    if (clean.size() % 4 != 0) throw Base64FormatError("not a Base64 text: its length is no multiple of 4");
    std::vector<std::uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        int pad = 0;
        std::array<int, 4> v{};
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            // Padding is accepted only in the last two places of the last group; in other places
            // '=' is refused like a character outside the alphabet.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v[k] = 0;
                continue;
            }
            if (pad > 0) throw Base64FormatError("not a Base64 text: data after padding");
            v[k] = DecodeChar(c);
            if (v[k] < 0) throw Base64FormatError("not a Base64 text: a character outside the alphabet");
        }
        std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Each '=' takes one byte off the group: "TQ==" gives one byte, "TWE=" gives two.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

std::vector<std::uint8_t> Encryption::EncryptStringToBytes(const std::string& plainText,
                                                           std::span<const std::uint8_t> key,
                                                           std::span<const std::uint8_t> iv) {
    if (plainText.empty()) throw std::invalid_argument("plainText");
    CheckKey(key, iv);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) {
        throw std::runtime_error("Encryption: the cipher could not be set up");
    }
    // PKCS7 padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes become 16, and 16
    // become 32.
    std::vector<std::uint8_t> out(plainText.size() + kKeySize);
    int written = 0;
    int finalWritten = 0;
    auto input = Bytes(plainText);
    // The final call writes the padded last block right after what the update wrote, hence the
    // offset by written.
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) !=
            1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) {
        throw std::runtime_error("Encryption: encrypting failed");
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

std::string Encryption::DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                               std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv) {
    if (cipherText.empty()) throw std::invalid_argument("cipherText");
    CheckKey(key, iv);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) {
        return "keyError";
    }
    if (cipherText.size() % kKeySize != 0) return "keyError";
    // OpenSSL may need room for a block beyond the input when decrypting; the text is cut to its
    // real length once the padding is removed.
    std::string out(cipherText.size() + kKeySize, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptUpdate(ctx.get(), outBytes, &written, cipherText.data(),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), outBytes + written, &finalWritten) != 1) {
        return "keyError";
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

std::string Encryption::EncryptStringAES(const std::string& plainText) {
    // Tested before the key is fetched, so an empty text is reported as such even with no key
    // configured.
    if (plainText.empty()) throw std::invalid_argument("plainText");
    std::string key = PayloadKey();
    auto bytes = Bytes(key);
    return ToBase64(EncryptStringToBytes(plainText, bytes, bytes));
}

std::string Encryption::DecryptStringAES(const std::string& cipherText) {
    // Decoding comes first, so malformed Base64 throws Base64FormatError whether or not a payload
    // key is set.
    auto cipherBytes = FromBase64(cipherText);
    if (cipherBytes.empty()) throw std::invalid_argument("cipherText");
    std::string key = PayloadKey();
    auto bytes = Bytes(key);
    return DecryptStringFromBytes(cipherBytes, bytes, bytes);
}
