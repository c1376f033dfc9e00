#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/backend/FbManager.h"
#include "game/backend/auth/LoginType.h"

struct PrefsData;

// The two entry points from start-up into the backend: Load brings the backend client
// up and refreshes the content; PlayerLogin signs the player in and installs the
// profile. Every callback runs on the main thread.
class FbLoader {
public:
    FbLoader() = delete;

    static inline const std::string kLoginFailed = "no login type selected by the user";

    static std::function<void()> OnLoaded;
    static std::function<void(const std::string&)> OnFailedToLoad;
    static QEL::Firebase::ProfileCallback OnLoggedIn;
    static std::function<void(const std::string&)> OnLogInFail;
    static LoginType loginTypeTemp;

    static void Load(std::function<void()> OnSuccess, std::function<void(const std::string&)> OnFail);
    static void PlayerLogin(LoginType loginType, QEL::Firebase::ProfileCallback OnSuccess,
                            std::function<void(const std::string&)> OnFail);
    // Uploads the social id once a social player's id is known and not yet on the profile.
    static void SendFacebookIdToFirebase();

private:
    static void OnInitialized();
    static void OnDownloadContentSuccess(const std::string& contentJson);
    static void OnFail(const std::string& message);
    static void OnLoginSuccess(const std::shared_ptr<PrefsData>& data);
    static void OnLoginFail(const std::string& message);
};
