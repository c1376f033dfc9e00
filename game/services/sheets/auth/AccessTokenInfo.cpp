/*
 * Splits a token over two stores, the text in the credential store and the expiry in the
 * preferences as a decimal tick count, and joins them again on reading. A pair that GetFromPrefs
 * turns down stays stored until ClearFromPrefs removes it, which AuthManager::Load does.
 */
#include "game/services/sheets/auth/AccessTokenInfo.h"

#include <charconv>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"

namespace QEL::GoogleDriveAccess {

std::int64_t AccessTokenInfo::ExpirationSeconds() const {
    const auto left = ExpirationDate - engine::DateTime::Now();
    // The division drops the fraction: 1.9 s left gives 1, and 0.9 s gives 0 although the token
    // has not expired yet.
    return left.ticks() <= 0 ? 0 : left.ticks() / engine::TimeSpan::TicksPerSecond;
}

bool AccessTokenInfo::SaveToPrefs() const {
    const bool stored = engine::CredentialStore::Set(TokenPrefsKey, Token);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, ExpirationDate.ticks());
    engine::Preferences::SetString(TokenExpPrefsKey,
                                   std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    // Save stands first so that the expiry is still written when the credential store refused the
    // token.
    return engine::Preferences::Save() && stored;
}

std::optional<AccessTokenInfo> AccessTokenInfo::GetFromPrefs() {
    auto token = engine::CredentialStore::Get(TokenPrefsKey);
    if (!token || token->empty()) return std::nullopt;
    const std::string text = engine::Preferences::GetString(TokenExpPrefsKey, "");
    std::int64_t ticks = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a number: "123x" stops the reading at the x and fails the end check.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ticks <= 0)
        return std::nullopt;
    const engine::DateTime expiry(ticks, engine::DateTimeKind::Local);
    if (expiry <= engine::DateTime::Now()) return std::nullopt;
    return AccessTokenInfo(std::move(*token), expiry);
}

void AccessTokenInfo::ClearFromPrefs() {
    engine::CredentialStore::Erase(TokenPrefsKey);
    engine::Preferences::DeleteKey(TokenExpPrefsKey);
    engine::Preferences::Save();
}

}  // namespace QEL::GoogleDriveAccess
