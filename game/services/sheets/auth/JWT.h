#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "game/services/sheets/auth/JWTParams.h"
#include "game/services/sheets/auth/KeyContainer.h"

namespace QEL::GoogleDriveAccess {

// The claim set of the service account's sign-in, in its fixed member order.
struct JWTClaim {
    std::string iss;
    std::string scope;
    std::string aud;
    std::int64_t exp = 0;
    std::int64_t iat = 0;
};
ENGINE_JSON_FIELDS(JWTClaim, iss, scope, aud, exp, iat)

// Builds the signed token (RS256) that the token endpoint exchanges for an access token.
// The signed token is a credential for its whole lifetime: it is handed to the token
// request and nowhere else, never logged or shown.
class JWT {
public:
    static constexpr std::string_view Header = R"({"alg":"RS256","typ":"JWT"})";
    static constexpr std::int64_t DefaultExpirationSeconds = 3600;

    JWT() = default;
    JWT(std::string user, std::string scope, std::string aud, std::int64_t startSeconds,
        std::int64_t expireSeconds = DefaultExpirationSeconds);
    // Takes user, scope, aud and expireSeconds.
    explicit JWT(const JWTParams& params);

    JWT& SetUser(std::string value);
    JWT& SetScope(std::string value);
    void SetCertData(std::vector<std::uint8_t> bytes) { certData = std::move(bytes); }

    // header.claim.signature, each part base64url. Throws KeyError when the key container
    // or its password does not serve.
    std::string Get() const;
    // The claim text: a compact JSON object written by the engine's writer, never pieced
    // together, so that no text in the parameters can add or change a claim.
    std::string GetClaimJson() const;
    std::vector<std::uint8_t> GetSignature(std::string_view base64Header, std::string_view base64Claim) const;
    // The key container opened with the password of the settings. Throws KeyError.
    KeyContainer LoadCertificate() const;

    // Base64 (RFC 4648) without '=' padding, '+' as '-' and '/' as '_'.
    static std::string EncodeToBase64Url(std::string_view text);
    static std::string EncodeToBase64Url(std::span<const std::uint8_t> bytes);
    // The inverse, read as text; none for text that is not base64url (no exception).
    static std::optional<std::string> DecodeFromBase64Url(std::string_view text);
    static std::optional<std::vector<std::uint8_t>> DecodeBytesFromBase64Url(std::string_view text);

    std::string user;
    std::string scope;
    std::string aud;
    std::int64_t issueSeconds = 0;
    std::int64_t expireSeconds = DefaultExpirationSeconds;
    std::vector<std::uint8_t> certData;
};

}  // namespace QEL::GoogleDriveAccess
