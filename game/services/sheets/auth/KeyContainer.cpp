/*
 * Opens a PKCS#12 container with OpenSSL and signs with the RSA key in it. Open decodes the bytes,
 * checks the password, then takes out the key, trying a second time with the legacy provider
 * loaded. Failures surface as KeyError, and OpenSSL's error queue is emptied so that later calls
 * do not meet stale entries.
 */
#include "game/services/sheets/auth/KeyContainer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace QEL::GoogleDriveAccess {

namespace {

struct Pkcs12Free {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};

// The legacy provider (RC2, 3DES of older containers) next to the default one; loading a
// provider by hand stops the default one from loading by itself, so both are loaded.
bool LoadLegacyProvider() {
    // Runs once per process and keeps its answer, a failure included; the providers stay loaded.
    static const bool loaded = [] {
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        return legacy != nullptr && standard != nullptr;
    }();
    return loaded;
}

bool Parse(PKCS12* p12, const std::string& password, EVP_PKEY** key) {
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    // The call hands over ownership of the certificate and chain too, so both are freed here; the
    // key passes to the caller.
    const bool ok = PKCS12_parse(p12, password.c_str(), key, &cert, &chain) == 1;
    X509_free(cert);
    sk_X509_pop_free(chain, X509_free);
    return ok;
}

}  // namespace

void KeyContainer::Free::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

KeyContainer KeyContainer::Open(std::span<const std::uint8_t> bytes, const std::string& password) {
    if (bytes.empty()) throw KeyError("the key container is empty");
    // d2i_PKCS12 moves the pointer it is given, so it gets a copy.
    const unsigned char* cursor = bytes.data();
    std::unique_ptr<PKCS12, Pkcs12Free> p12(d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size())));
    if (!p12) {
        ERR_clear_error();
        throw KeyError("the key container is not a PKCS#12 file");
    }
    // Checking the password on its own first lets a failed parse below be put down to the ciphers
    // or the contents, which is what the second try is for. The -1 has the length taken from the
    // terminating zero.
    if (PKCS12_verify_mac(p12.get(), password.c_str(), -1) != 1) {
        ERR_clear_error();
        throw KeyError("the password does not open the key container (or the container is damaged)");
    }
    EVP_PKEY* key = nullptr;
    bool parsed = Parse(p12.get(), password, &key);
    if (!parsed) {
        ERR_clear_error();
        if (LoadLegacyProvider()) parsed = Parse(p12.get(), password, &key);
    }
    ERR_clear_error();
    // Takes ownership before the checks, so the throws below free the key; a null key is fine
    // here.
    KeyContainer container(key);
    if (!parsed || key == nullptr) throw KeyError("the key container holds no private key that can be read");
    if (EVP_PKEY_is_a(key, "RSA") != 1) throw KeyError("the key in the container is not an RSA key");
    return container;
}

std::vector<std::uint8_t> KeyContainer::SignRs256(std::string_view data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The first EVP_DigestSign has no buffer and only reports the greatest length, 256 bytes for a
    // 2048-bit key; the second one signs.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, bytes, data.size()) != 1) {
        ERR_clear_error();
        throw KeyError("the key cannot sign");
    }
    std::vector<std::uint8_t> signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, bytes, data.size()) != 1) {
        ERR_clear_error();
        throw KeyError("the key cannot sign");
    }
    // The second call sets length to the bytes really written, which may be fewer than reserved.
    signature.resize(length);
    return signature;
}

}  // namespace QEL::GoogleDriveAccess
