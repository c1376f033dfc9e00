#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/auth/Scripted.h"

// The own player's identity as the match client keeps it on the device: the backend
// user id, the display name and whether that name has reached the backend. The duel
// half of the match client builds on this.
class NetworkClient {
public:
    NetworkClient() = delete;

    // "ClientID": the signed-in backend user's id.
    static std::string ClientID();
    // "playerName": the display name.
    static std::string PlayerName();
    // The name setter: sends the name (skipped when already sent), stores it, runs the
    // social-id upload and raises NetworkClientActions::OnSetPlayerName.
    static void SetPlayerName(const std::string& name);
    // "UserNameSaved": the set-name call has sent the stored name.
    static bool UserNameSaved();
    static void SetUserNameSaved(bool saved);

    // "Guest" followed by 8 random digits.
    static std::string GeneratePlayerName();
    // Takes the signed-in backend user's id as ClientID, once the backend is up.
    static void SetPlayerId();
};

// The match events the sign-in takes part in.
class NetworkClientActions {
public:
    NetworkClientActions() = delete;
    static void SetPlayerName(const std::string& name) { NetworkClient::SetPlayerName(name); }
    static engine::Event<const std::string&>& OnSetPlayerName();
};

// The own avatar shown in duels and menus; none until a provider gave one.
class OnlineGameController {
public:
    OnlineGameController() = delete;
    static std::optional<sdk::Picture>& PlayerAvatar();
};
