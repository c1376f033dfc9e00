#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/auth/Scripted.h"
#include "sdk/social/Social.h"

// The game's wrapper of the social SDK: initialisation, login, and the Graph queries of
// the sign-in. Answers arrive on the main thread.
class FacebookManager {
public:
    FacebookManager() = delete;

    // Initialises the SDK, or reports the app as activated when it already is; returns at once.
    static void Init();
    static bool IsLoggedIn();
    // Logs in with the read permissions "public_profile" and "email"; the callback gets
    // whether the login succeeded.
    static void Login(std::function<void(bool)> callback);
    static void LogOut();
    // The current access token's text; empty when not logged in. Never logged.
    static std::string AccessTokenString();

    // "me?fields=id"; the callback gets the answer.
    static void GetId(std::function<void(const sdk::social::GraphResult&)> callback);
    // "me?fields=name".
    static void GetUserName(std::function<void(const sdk::social::GraphResult&)> callback);
    // "me/picture?type=square": the first 50 x 50 pixels become the preview's picture (when
    // one is given) and the own avatar.
    static void GetAvatar(std::optional<sdk::Picture>* preview = nullptr);

    // Counts a played game ("fb_event_game_count") and sends the app event "gameplay_count".
    static void LogGameCountEvent();
    // Sends "unlock_league" when the profile's highest championship differs from the one
    // last sent ("fb_event_last_league").
    static void LogUnlockLeagueEvent();

    // Social user ids are all digits; anything else is refused before it reaches a
    // Graph path or the backend.
    static bool IsValidUserId(std::string_view id);
};
