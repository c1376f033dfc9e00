#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/auth/Scripted.h"

namespace sdk::playgames {

// The play-games service of the device. Authentication answers through its callback
// on the main thread, on a later frame. Tests script the account, whether a sign-in
// succeeds, is refused or canceled (both read as false), its delay, and when the
// user's picture arrives.
class PlayGames {
public:
    // The instance of this run (reset with every engine).
    static PlayGames& Instance();

    // Ask for a server auth code at sign-in; `forceRefresh` asks for a new one each time.
    void Configure(bool requestServerAuthCode, bool forceRefresh);
    // Makes this the platform's social service.
    void Activate();
    bool configured() const;
    bool activated() const;

    bool IsAuthenticated() const;
    // Signs in; `silent` shows no sign-in screen and so succeeds only for an account
    // that has signed in on this device before. The callback receives whether the
    // user is now authenticated.
    void Authenticate(std::function<void(bool)> callback, bool silent = false);
    // Empty unless authenticated and configured to request one.
    std::string GetServerAuthCode() const;
    // Empty unless authenticated.
    std::string userName() const;
    std::string userId() const;
    // The user's picture: none until it has arrived, which can be some time after the
    // sign-in (or never).
    std::optional<Picture> userImage() const;
    void SignOut();
    // The achievements screen; recorded, and shown only to a signed-in user.
    void ShowAchievementsUI();

    // ---- scripting
    ScriptedOperation& authenticate() { return authenticate_; }
    // The device's account. `signedInBefore` lets a silent sign-in succeed.
    void SetAccount(std::string playerId, std::string name, bool signedInBefore = true);
    // The picture and how long after the sign-in it arrives (none: it never does).
    void SetImage(std::optional<Picture> image, double arrivesAfterSeconds = 0.0);
    // Test set-up: signed in already.
    void SetAuthenticated(bool authenticated);
    int authenticateCalls() const { return authenticate_.calls(); }
    int interactiveCalls() const;
    int signOutCalls() const;
    // How many times the achievements screen was shown.
    int achievementsShown() const;

private:
    static double Now();

    mutable std::mutex mutex_;
    bool configured_ = false;
    bool requestServerAuthCode_ = false;
    bool activated_ = false;
    bool authenticated_ = false;
    double authenticatedAt_ = 0.0;
    std::string playerId_ = "player-1";
    std::string name_ = "Rider One";
    bool signedInBefore_ = false;
    std::optional<Picture> image_ = Picture::Filled(96, 96, 40, 120, 200);
    double imageDelay_ = 0.0;
    int interactiveCalls_ = 0;
    int signOutCalls_ = 0;
    int achievementsShown_ = 0;
    ScriptedOperation authenticate_;
};

}  // namespace sdk::playgames
