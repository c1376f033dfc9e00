/*
 * Builds a complete sign-in account in memory and on disk: an RSA key, its public half as PEM, a
 * self-signed certificate, and a PKCS#12 container holding key and certificate. The constructor
 * runs these steps in order, since the certificate needs the key and the container needs both, and
 * writes the file last. OpenSSL objects live in owning pointers, and a failing step ends in one
 * exception type. The private key is also kept as DER, so that further containers can be made from
 * the same key later.
 */
#include "sdk/sheets/ThrowawayAccount.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sdk::sheets {

namespace {

template <class T, void (*F)(T*)>
struct Deleter {
    // unique_ptr calls this for non-null pointers, so the aliases below may hold a failed
    // allocation until it is checked.
    void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using P12 = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;

// Empties OpenSSL's error queue for this thread before throwing, so that a later, unrelated
// OpenSSL call doesn't find this failure's entries there.
[[noreturn]] void Fail(const std::string& what) {
    ERR_clear_error();
    throw std::runtime_error("throwaway account: " + what);
}

// Gives two lower-case digits a byte, high half first: the byte 0xA7 becomes "a7", and 16 bytes
// give 32 characters.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) Fail("no random bytes");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

Cert SelfSigned(EVP_PKEY* key, const std::string& issuer) {
    Cert cert(X509_new());
    if (!cert) Fail("no certificate");
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    // This is the certificate's own name object, so the entry added to it changes the subject in
    // place. Setting the same name as issuer makes the certificate self-issued.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(issuer.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // Signing comes last because the signature covers the fields set above.
    if (X509_sign(cert.get(), key, EVP_sha256()) == 0) Fail("the certificate cannot be signed");
    return cert;
}

std::vector<std::uint8_t> Container(EVP_PKEY* key, X509* cert, const std::string& password, bool legacy) {
    int keyCipher = 0;  // the library's current defaults (AES-256, PBKDF2)
    int certCipher = 0;
    if (legacy) {
        // Loading a provider explicitly stops OpenSSL from loading the default one by itself, so
        // both are loaded here. The static runs this once a process, and a failure is remembered
        // as well.
        static const bool loaded =
            OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default");
        if (!loaded) Fail("OpenSSL's legacy provider is not there");
        keyCipher = NID_pbe_WithSHA1And3_Key_TripleDES_CBC;
        certCipher = NID_pbe_WithSHA1And40BitRC2_CBC;
    }
    P12 p12(PKCS12_create(password.c_str(), "key", key, cert, nullptr, keyCipher, certCipher, 0, 0, 0));
    if (!p12) Fail("the container cannot be made");
    unsigned char* der = nullptr;
    // With a null target, OpenSSL allocates the buffer itself. It has to go back through
    // OPENSSL_free, after the bytes are copied.
    const int length = i2d_PKCS12(p12.get(), &der);
    if (length <= 0) Fail("the container cannot be written");
    std::vector<std::uint8_t> out(der, der + length);
    OPENSSL_free(der);
    return out;
}

Key KeyFrom(const std::vector<std::uint8_t>& der) {
    const unsigned char* cursor = der.data();
    Key key(d2i_AutoPrivateKey(nullptr, &cursor, static_cast<long>(der.size())));
    if (!key) Fail("the key does not read back");
    return key;
}

}  // namespace

ThrowawayAccount::ThrowawayAccount(std::string issuer, bool legacyContainer)
    : issuer_(std::move(issuer)), password_(RandomHex(16)), legacy_(legacyContainer) {
    Key key(EVP_RSA_gen(2048));
    if (!key) Fail("no RSA key");
    {
        unsigned char* der = nullptr;
        const int length = i2d_PrivateKey(key.get(), &der);
        if (length <= 0) Fail("the key cannot be kept");
        keyDer_.assign(der, der + length);
        // Wipes the encoded private key before freeing it; keyDer_ holds the copy that stays.
        OPENSSL_clear_free(der, static_cast<std::size_t>(length));
    }
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key.get()) != 1) Fail("the public key cannot be written");
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied while the BIO is alive.
    const long size = BIO_get_mem_data(bio.get(), &data);
    publicKeyPem_.assign(data, static_cast<std::size_t>(size));

    Cert cert = SelfSigned(key.get(), issuer_);
    container_ = Container(key.get(), cert.get(), password_, legacy_);

    std::string pattern =
        (std::filesystem::temp_directory_path() / "kordavin-sheets-account-XXXXXX").string();
    // mkdtemp replaces the six X characters within the string, which is why the pattern has to be
    // a writable local.
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
    folder_ = pattern;  // mkdtemp makes it 0700
    // O_EXCL makes the call fail rather than reuse an existing file.
    const int fd = ::open(keyPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) Fail("the key file cannot be made");
    const auto written = ::write(fd, container_.data(), container_.size());
    ::close(fd);
    // A short write counts as a failure too, since a truncated container would not read.
    if (written != static_cast<ssize_t>(container_.size())) Fail("the key file cannot be written");
}

ThrowawayAccount::~ThrowawayAccount() {
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    std::filesystem::remove_all(folder_, ec);
    OPENSSL_cleanse(keyDer_.data(), keyDer_.size());
    OPENSSL_cleanse(password_.data(), password_.size());
}

// Reads the key back from its DER and signs a new certificate for it, valid from now. The stored
// container, the password and the key file stay as they are.
std::vector<std::uint8_t> ThrowawayAccount::ContainerWithPassword(const std::string& password) const {
    Key key = KeyFrom(keyDer_);
    Cert cert = SelfSigned(key.get(), issuer_);
    return Container(key.get(), cert.get(), password, legacy_);
}

}  // namespace sdk::sheets
