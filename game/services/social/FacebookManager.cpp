/*
 * Passes login, profile requests and app events to the social SDK's single instance, with answers
 * arriving through callbacks. The player's own picture goes to the preview image and, cut to a
 * small square at most, to PlayerAvatar. Stored preferences decide whether the league and tutorial
 * events are sent again and carry the game count between calls. While the SDK's window covers the
 * game, time is stopped and the earlier scale is kept here.
 */
#include "game/services/social/FacebookManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/core/data/Prefs.h"
#include "game/services/social/PlayerAvatar.h"

using QEL::Firebase::Prefs;

engine::Handle<engine::Image> FacebookManager::previewPlaceholder;
float FacebookManager::avatarDownloadTimeout = 3.0f;

namespace {

sdk::social::Social& Sdk() { return sdk::social::Social::Instance(); }

// The time scale when the SDK's window came over the game; none while the game shows.
std::optional<float> timeScaleWhenHidden;

// Puts the statics back to their starting values, so a preview handle or a saved time scale does
// not carry over a reset.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    FacebookManager::previewPlaceholder = {};
    FacebookManager::avatarDownloadTimeout = 3.0f;
    timeScaleWhenHidden.reset();
});

constexpr int kOwnPictureSize = 50;

sdk::Picture FirstPixels(const sdk::Picture& picture, int size) {
    // The first rows of the first columns, as the picture's own rows run.
    sdk::Picture out;
    // A smaller picture keeps its own size and is not padded: 200 by 30 with size 50 gives 50 by
    // 30. A negative size becomes 0 and yields no pixels.
    out.width = std::clamp(picture.width, 0, size);
    out.height = std::clamp(picture.height, 0, size);
    out.rgba.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // Rows are stepped by the source width, not the cut width. With a picture 200
                // wide, y = 1, x = 2 and c = 3 give (200 + 2) * 4 + 3 = 811.
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                       static_cast<std::size_t>(x)) *
                                          4 +
                                      static_cast<std::size_t>(c);
                // A buffer shorter than its stated size reads as 0 past its end, so the result
                // still holds four bytes for every pixel.
                out.rgba.push_back(i < picture.rgba.size() ? picture.rgba[i] : 0);
            }
    return out;
}

// The SDK's window covers the game (shown false) or leaves it (shown true). Modal popups
// hold the time scale at 0 too, so leaving puts back what the window found.
void OnHideGame(bool isGameShown) {
    if (!isGameShown) {
        // Only the first hide saves the scale. A second one in a row would otherwise save the 0
        // set below, and the game would stay stopped after the window leaves.
        if (!timeScaleWhenHidden) timeScaleWhenHidden = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
    } else if (timeScaleWhenHidden) {
        // If a popup had already stopped time, the saved value is 0 and time stays stopped for
        // that popup.
        engine::Time::SetTimeScale(*timeScaleWhenHidden);
        timeScaleWhenHidden.reset();
    }
}

}  // namespace

void FacebookManager::Init() {
    // A repeated call only reports activation and does not set the SDK up twice.
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        return;
    }
    Sdk().Init(
        [] {
            // Activation waits for the setup callback and is skipped if the SDK still is not
            // initialized then.
            if (Sdk().IsInitialized()) Sdk().ActivateApp();
        },
        OnHideGame);
}

bool FacebookManager::IsLoggedIn() { return Sdk().IsLoggedIn(); }

void FacebookManager::Login(std::function<void(bool)> callback) {
    // Each login answers its own caller: two logins in flight get one answer each.
    Sdk().LogInWithReadPermissions({"public_profile", "email"},
                                   [callback = std::move(callback)](const sdk::social::LoginResult&) {
                                       // The answer is the SDK's login state, not this attempt's
                                       // result, so a player who was already logged in can get
                                       // true from a login that was cancelled.
                                       if (callback) callback(Sdk().IsLoggedIn());
                                   });
}

void FacebookManager::LogOut() { Sdk().LogOut(); }

std::string FacebookManager::AccessTokenString() {
    auto token = Sdk().CurrentAccessToken();
    // No current token gives an empty string.
    return token ? token->tokenString : std::string();
}

void FacebookManager::GetId(std::function<void(const sdk::social::GraphResult&)> callback) {
    Sdk().API("me?fields=id", std::move(callback));
}

void FacebookManager::GetUserName(std::function<void(const sdk::social::GraphResult&)> callback) {
    Sdk().API("me?fields=name", std::move(callback));
}

void FacebookManager::GetAvatar(engine::Handle<engine::Image> preview) {
    // The target is shared by all requests: a second call before the first answer makes both
    // answers go to the newer image.
    previewPlaceholder = preview;
    Sdk().API("me/picture?type=square", [](const sdk::social::GraphResult& result) {
        // On an error or a missing picture, both the preview and the stored avatar stay as they
        // were.
        if (!result.error.empty() || !result.texture) return;
        const sdk::Picture& picture = *result.texture;
        // The image may have been destroyed while the request ran; the avatar below is stored
        // either way.
        if (engine::Image* image = previewPlaceholder.Get()) {
            auto texture = engine::Texture2D::Create(picture.width, picture.height);
            // The sprite's rectangle may not reach past the texture, so a side shorter than 50
            // uses its own length.
            const float w = static_cast<float>(std::clamp(picture.width, 0, kOwnPictureSize));
            const float h = static_cast<float>(std::clamp(picture.height, 0, kOwnPictureSize));
            image->SetSprite(
                engine::Sprite::Create(texture, engine::Rect(0, 0, w, h), engine::Vector2(0, 0)));
        }
        PlayerAvatar::Current() = FirstPixels(picture, kOwnPictureSize);
    });
}

bool FacebookManager::IsValidUserId(std::string_view id) {
    // Accepts 1 to 32 ASCII digits. The avatar download relies on this before putting an id into
    // an address or a Graph path, where a slash or question mark would change the request.
    if (id.empty() || id.size() > 32) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void FacebookManager::LogGameCountEvent() {
    // The stored count starts at 0, so the first event carries 1; the new count is saved before it
    // is sent.
    const int count = Prefs::Get("fb_event_game_count", 0) + 1;
    Prefs::Set("fb_event_game_count", count);
    Sdk().LogAppEvent("gameplay_count", std::nullopt, {{"gameplay_count", std::int64_t{count}}});
}

void FacebookManager::LogUnlockLeagueEvent() {
    const auto& data = Prefs::data;
    if (!data) return;
    const int league = data->maxChampionship;
    // Sends on any change from the last value sent, downward too. With nothing stored the last
    // value counts as 0, so league 0 sends no first event.
    if (league == Prefs::Get("fb_event_last_league", 0)) return;
    Prefs::Set("fb_event_last_league", league);
    Sdk().LogAppEvent("unlock_league", std::nullopt, {{"unlock_league", std::int64_t{league}}});
}

void FacebookManager::LogFinishTutorialEvent() {
    // The stored flag makes this a one-time event, kept across calls for as long as the preference
    // stays.
    if (Prefs::Get("fb_event_tutorial_finish", 0) != 0) return;
    Sdk().LogAppEvent("tutorial_finish");
    Prefs::Set("fb_event_tutorial_finish", 1);
}

void FacebookManager::ReportPurchaseEvent(float value, const std::string& currencyCode,
                                          sdk::social::AppEventParameters parameters) {
    Sdk().LogPurchase(value, currencyCode, std::move(parameters));
}
