#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/format/DateTime.h"

namespace QEL::GoogleDriveAccess {

// The access token and its local expiry. The token is kept in the engine's credential store
// (a file of the owner's only), the expiry in the tool's preferences as local ticks. It has
// no text form: nothing prints a token.
class AccessTokenInfo {
public:
    static constexpr const char* TokenPrefsKey = "AccessToken";
    static constexpr const char* TokenExpPrefsKey = "AccessTokenExp";

    AccessTokenInfo(std::string token, engine::DateTime expirationDate)
        : Token(std::move(token)), ExpirationDate(expirationDate) {}

    std::string Token;
    engine::DateTime ExpirationDate;

    // Whole seconds from now until the expiry, truncated; 0 once it has passed.
    std::int64_t ExpirationSeconds() const;

    // False (logged) when either entry could not be stored.
    bool SaveToPrefs() const;
    // None without a stored token, with an expiry that does not read or is not later than now.
    static std::optional<AccessTokenInfo> GetFromPrefs();
    static void ClearFromPrefs();
};

}  // namespace QEL::GoogleDriveAccess
