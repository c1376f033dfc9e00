#include "game/services/social/FacebookManager.h"

#include <algorithm>

#include "game/core/data/Prefs.h"
#include "game/services/social/PlayerAvatar.h"

namespace {
sdk::social::Social& Sdk() { return sdk::social::Social::Instance(); }

sdk::Picture FirstPixels(const sdk::Picture& picture, int size) {
    // The first rows of the first columns, as the picture's own rows run.
    sdk::Picture out;
    out.width = std::min(size, picture.width);
    out.height = std::min(size, picture.height);
    out.rgba.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                       static_cast<std::size_t>(x)) *
                                          4 +
                                      static_cast<std::size_t>(c);
                out.rgba.push_back(i < picture.rgba.size() ? picture.rgba[i] : 0);
            }
    return out;
}
}  // namespace

void FacebookManager::Init() {
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        return;
    }
    Sdk().Init([] {
        if (Sdk().IsInitialized()) Sdk().ActivateApp();
    });
}

bool FacebookManager::IsLoggedIn() { return Sdk().IsLoggedIn(); }

void FacebookManager::Login(std::function<void(bool)> callback) {
    Sdk().LogInWithReadPermissions(
        {"public_profile", "email"}, [callback = std::move(callback)](const auto& result) {
            const bool ok = !result.cancelled && result.error.empty() && result.accessToken.has_value();
            if (callback) callback(ok);
        });
}

void FacebookManager::LogOut() { Sdk().LogOut(); }

std::string FacebookManager::AccessTokenString() {
    auto token = Sdk().CurrentAccessToken();
    return token ? token->tokenString : std::string();
}

void FacebookManager::GetId(std::function<void(const sdk::social::GraphResult&)> callback) {
    Sdk().API("me?fields=id", std::move(callback));
}

void FacebookManager::GetUserName(std::function<void(const sdk::social::GraphResult&)> callback) {
    Sdk().API("me?fields=name", std::move(callback));
}

void FacebookManager::GetAvatar(std::optional<sdk::Picture>* preview) {
    // The preview slot must outlive the answer; callers pass a static or none.
    Sdk().API("me/picture?type=square", [preview](const sdk::social::GraphResult& result) {
        if (!result.error.empty() || !result.texture) return;
        sdk::Picture corner = FirstPixels(*result.texture, 50);
        if (preview) *preview = corner;
        PlayerAvatar::Current() = std::move(corner);
    });
}

bool FacebookManager::IsValidUserId(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void FacebookManager::LogGameCountEvent() {
    const int count = QEL::Firebase::Prefs::Get("fb_event_game_count", 0) + 1;
    QEL::Firebase::Prefs::Set("fb_event_game_count", count);
    Sdk().LogAppEvent("gameplay_count", std::nullopt, {{"gameplay_count", std::int64_t{count}}});
}

void FacebookManager::LogUnlockLeagueEvent() {
    const auto& data = QEL::Firebase::Prefs::data;
    if (!data) return;
    const int league = data->maxChampionship;
    if (league == QEL::Firebase::Prefs::Get("fb_event_last_league", 0)) return;
    QEL::Firebase::Prefs::Set("fb_event_last_league", league);
    Sdk().LogAppEvent("unlock_league", std::nullopt, {{"unlock_league", std::int64_t{league}}});
}
