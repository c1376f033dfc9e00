#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Turns configuration texts into the cipher texts that backend calls carry, and back.
// AES-128 in CBC mode with PKCS7 padding over the UTF-8 bytes of the text; the cipher
// bytes travel as standard Base64. One 16-byte payload key, shared with the backend,
// is both the key and the initialisation vector, so equal texts give equal cipher
// texts (the backend compares what it receives). This hides the payload from casual
// eyes; it proves nothing about who wrote it.
//
// The payload key is a setting (the project parameter "remote_payload_key"), never a
// literal in the source and never written to any log.
class Encryption {
public:
    static constexpr const char* kPayloadKeyParameter = "remote_payload_key";
    static constexpr std::size_t kKeySize = 16;

    // Base64 of the cipher bytes. Throws std::invalid_argument("plainText") for an empty
    // text, std::logic_error when the payload key setting is missing or not 16 bytes.
    static std::string EncryptStringAES(const std::string& plainText);
    // The plain text of a Base64 cipher text, or "keyError" when the bytes do not decrypt
    // (a length that is no whole number of blocks, padding that does not check out).
    // Text that is not Base64 throws Base64FormatError; empty cipher bytes throw
    // std::invalid_argument("cipherText").
    static std::string DecryptStringAES(const std::string& cipherText);

    // The same with an explicit key and IV, each exactly 16 bytes; anything else throws
    // std::invalid_argument naming "key".
    static std::vector<std::uint8_t> EncryptStringToBytes(const std::string& plainText,
                                                          std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv);
    static std::string DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                              std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> iv);

    // Where the payload key comes from. By default the project parameter above; tests
    // and tools may put another source in place. Restored with every engine.
    using KeySource = std::function<std::string()>;
    static void SetPayloadKeySource(KeySource source);
    static bool HasValidPayloadKey();

    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    // Strict standard alphabet with '=' padding; white space between groups is skipped.
    static std::vector<std::uint8_t> FromBase64(const std::string& text);
};

// A text that is not Base64.
class Base64FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
