#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sdk::sheets {

// A service account made for one run, to sign in at the stand-in: a fresh RSA key and its
// PKCS#12 container under a random password, written as "key.p12" (mode 0600) into a new
// temporary folder of mode 0700 that goes away with the account. Nothing of it is ever
// kept in the source tree.
class ThrowawayAccount {
public:
    static constexpr const char* DefaultIssuer = "kordavin-sheets@stand-in.invalid";

    // `legacyContainer`: the container's ciphers are the older ones (RC2 and 3DES) that need
    // OpenSSL's legacy provider. Throws std::runtime_error when the key cannot be made.
    explicit ThrowawayAccount(std::string issuer = DefaultIssuer, bool legacyContainer = false);
    ~ThrowawayAccount();
    ThrowawayAccount(const ThrowawayAccount&) = delete;
    ThrowawayAccount& operator=(const ThrowawayAccount&) = delete;

    const std::string& issuer() const { return issuer_; }
    const std::string& password() const { return password_; }
    // The public half, PEM, for the stand-in.
    const std::string& publicKeyPem() const { return publicKeyPem_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path keyPath() const { return folder_ / "key.p12"; }
    const std::vector<std::uint8_t>& container() const { return container_; }

    // Another container of the same key under `password` (for tests of wrong passwords).
    std::vector<std::uint8_t> ContainerWithPassword(const std::string& password) const;

private:
    std::string issuer_;
    std::string password_;
    std::string publicKeyPem_;
    std::filesystem::path folder_;
    std::vector<std::uint8_t> container_;
    bool legacy_ = false;
    std::vector<std::uint8_t> keyDer_;
};

}  // namespace sdk::sheets
