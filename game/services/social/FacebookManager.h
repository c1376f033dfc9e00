#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/core/data/Records.h"
#include "sdk/social/Social.h"

// The game's wrapper of the social network's SDK: start-up, login, the Graph queries for
// the player's id, name and picture, other players' pictures and names, and the app events
// that go to the social network only. Every answer arrives on the main thread, on a later
// frame. Logging prints nothing. Main thread only.
class FacebookManager {
public:
    FacebookManager() = delete;

    static inline const std::string LogTag = "[FacebookManager] ";
    // The image that shows the player's own picture: the last one GetAvatar(preview) was
    // given; a destroyed image reads as none.
    static engine::Handle<engine::Image> previewPlaceholder;
    // Seconds of real time before another user's picture download is given up (3).
    static float avatarDownloadTimeout;
    // Another user's picture is at most this large, and must be a PNG or JPEG image.
    static constexpr std::size_t kMaxPictureBytes = 1u << 20;
    // The project parameter with the base address of the social network's picture endpoint.
    static constexpr const char* kPictureBaseUrlParameter = "social_picture_base_url";

    // Initialises the SDK, or reports the app as activated when it already is; returns at
    // once. While the SDK's own window covers the game the time scale is 0; when the game
    // shows again it returns to what it was when the window came.
    static void Init();
    static bool IsLoggedIn();
    // Logs in with the read permissions "public_profile" and "email"; this call's own
    // callback gets whether the player is logged in afterwards.
    static void Login(std::function<void(bool)> callback);
    static void LogOut();
    // The current access token's text; empty when not logged in. Never logged.
    static std::string AccessTokenString();

    // "me?fields=id"; the callback gets the answer.
    static void GetId(std::function<void(const sdk::social::GraphResult&)> callback);
    // "me?fields=name".
    static void GetUserName(std::function<void(const sdk::social::GraphResult&)> callback);
    // "me/picture?type=square". Keeps `preview` as previewPlaceholder; an answer without an
    // error puts the picture's first 50 x 50 pixels on the preview (when there is one) and
    // makes them the own avatar (PlayerAvatar). An answer with an error changes nothing.
    static void GetAvatar(engine::Handle<engine::Image> preview = {});

    using OnGetNameSuccess =
        std::function<void(const std::string& name, std::shared_ptr<engine::Sprite> avatar)>;
    using OnGetNameFail = std::function<void()>;
    // Another user's 100 x 100 picture from the picture endpoint, then the user's name from
    // the Graph (a returned "name" is stored in `fbData`), on the shared routine host. The
    // download is checked every 0.5 s of real time up to avatarDownloadTimeout; one still
    // running then (also one done just then) is aborted and fails. Success gets the decoded
    // name and the picture; the caller decides where they go. An id that is not all digits,
    // a download error, a time-out or bytes that are no picture fail with no further request.
    static void GetAvatar(std::shared_ptr<FacebookData> fbData, OnGetNameSuccess onGetNameSuccess,
                          OnGetNameFail onGetNameFail);

    // Counts a played game ("fb_event_game_count") and sends "gameplay_count" with the count.
    static void LogGameCountEvent();
    // Sends "unlock_league" with the profile's highest championship when it differs from the
    // one last sent ("fb_event_last_league", default 0).
    static void LogUnlockLeagueEvent();
    // Sends "tutorial_finish" once per device ("fb_event_tutorial_finish").
    static void LogFinishTutorialEvent();
    // The SDK's purchase report.
    static void ReportPurchaseEvent(float value, const std::string& currencyCode,
                                    sdk::social::AppEventParameters parameters);

    // Social user ids are all digits; anything else is refused before it reaches a URL, a
    // Graph path or the backend.
    static bool IsValidUserId(std::string_view id);

    // Where other users' pictures come from: the project parameter unless set here (tests).
    static void SetPictureBaseUrl(std::string baseUrl);
    static std::string pictureBaseUrl();
};
