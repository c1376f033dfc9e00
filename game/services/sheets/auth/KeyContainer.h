#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace QEL::GoogleDriveAccess {

// A key container that cannot be used: missing, not PKCS#12, the wrong password, no RSA
// key in it. The message says which and never holds the password.
class KeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The service account's RSA private key, taken out of its PKCS#12 container.
class KeyContainer {
public:
    // Opens the container with its password. An older container whose ciphers OpenSSL 3
    // keeps in its legacy provider is opened once that provider is loaded, which happens only
    // for such a container. Throws KeyError.
    static KeyContainer Open(std::span<const std::uint8_t> bytes, const std::string& password);

    // RSASSA-PKCS1-v1_5 with SHA-256 over `data`.
    std::vector<std::uint8_t> SignRs256(std::string_view data) const;

private:
    struct Free {
        void operator()(EVP_PKEY* key) const;
    };
    explicit KeyContainer(EVP_PKEY* key) : key_(key) {}
    std::unique_ptr<EVP_PKEY, Free> key_;
};

}  // namespace QEL::GoogleDriveAccess
