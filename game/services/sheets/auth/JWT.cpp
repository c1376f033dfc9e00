/*
 * Builds the signed token and holds the base64url coding it needs. Get encodes the fixed header
 * and the claim text, has GetSignature sign the two joined by a dot, and appends the signature as
 * the third part. SetCertData and issueSeconds must be set before Get, since the constructor from
 * JWTParams sets neither. The password is fetched and the container opened for each signature, so
 * the object holds no opened key.
 */
#include "game/services/sheets/auth/JWT.h"

#include "game/core/remote/Encryption.h"
#include "game/services/sheets/base/SheetSettings.h"

namespace QEL::GoogleDriveAccess {

JWT::JWT(std::string user_, std::string scope_, std::string aud_, std::int64_t startSeconds,
         std::int64_t expireSeconds_)
    : user(std::move(user_)),
      scope(std::move(scope_)),
      aud(std::move(aud_)),
      issueSeconds(startSeconds),
      expireSeconds(expireSeconds_) {}

JWT::JWT(const JWTParams& params)
    : user(params.user), scope(params.scope), aud(params.aud), expireSeconds(params.expireSeconds) {}

JWT& JWT::SetUser(std::string value) {
    user = std::move(value);
    return *this;
}

JWT& JWT::SetScope(std::string value) {
    scope = std::move(value);
    return *this;
}

std::string JWT::GetClaimJson() const {
    return engine::JsonUtility::ToJson(
        JWTClaim{user, scope, aud, issueSeconds + expireSeconds, issueSeconds});
}

std::string JWT::Get() const {
    // The encoded strings are made once and used for both signing and output, because the
    // signature holds only for exactly these characters.
    const std::string base64Header = EncodeToBase64Url(Header);
    const std::string base64Claim = EncodeToBase64Url(GetClaimJson());
    const auto signature = GetSignature(base64Header, base64Claim);
    return base64Header + "." + base64Claim + "." +
           EncodeToBase64Url(std::span<const std::uint8_t>(signature));
}

KeyContainer JWT::LoadCertificate() const {
    auto password = SheetSettings::Current().KeyPassword();
    // Only a missing password is turned down here; an empty one goes on to the container, which
    // decides.
    if (!password)
        throw KeyError(std::string("no password for the key container (set ") +
                       SheetSettings::PasswordVariable + ")");
    return KeyContainer::Open(certData, *password);
}

std::vector<std::uint8_t> JWT::GetSignature(std::string_view base64Header,
                                            std::string_view base64Claim) const {
    const KeyContainer key = LoadCertificate();
    std::string signingInput;
    signingInput.reserve(base64Header.size() + 1 + base64Claim.size());
    signingInput.append(base64Header).append(".").append(base64Claim);
    return key.SignRs256(signingInput);
}

std::string JWT::EncodeToBase64Url(std::string_view text) {
    return EncodeToBase64Url(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string JWT::EncodeToBase64Url(std::span<const std::uint8_t> bytes) {
    // The bytes FB FF give "+/8=" in plain base64, then "+/8" without padding and "-_8" as the
    // result.
    std::string text = Encryption::ToBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

// Undoes the encoding by restoring the standard alphabet and the padding: "-_8" becomes "+/8=" and
// gives the bytes FB FF.
std::optional<std::vector<std::uint8_t>> JWT::DecodeBytesFromBase64Url(std::string_view text) {
    std::string standard;
    standard.reserve(text.size() + 3);
    for (char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain)
            standard += c;
        else if (c == '-')
            standard += '+';
        else if (c == '_')
            standard += '/';
        else
            return std::nullopt;  // '+', '/', '=', blanks and the rest are not base64url
    }
    // One character left over can hold no whole byte.
    if (standard.size() % 4 == 1) return std::nullopt;
    while (standard.size() % 4 != 0) standard += '=';
    // Whatever the decoder still refuses becomes none, so callers have one failure to test for.
    try {
        return Encryption::FromBase64(standard);
    } catch (const Base64FormatError&) {
        return std::nullopt;
    }
}

std::optional<std::string> JWT::DecodeFromBase64Url(std::string_view text) {
    auto bytes = DecodeBytesFromBase64Url(text);
    if (!bytes) return std::nullopt;
    // The bytes are taken as they are, zeros included, with no check that they form valid text.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace QEL::GoogleDriveAccess
