#pragma once

#include <string>

// The own player's identity as the match client keeps it on the device: the backend
// user id, the display name and whether that name has reached the backend. The duel
// half of the match client builds on this.
class NetworkClient {
public:
    NetworkClient() = delete;

    // The current ride is a duel. The ride reads it to tell a single ride (every bike its
    // own) from a duel (only the bike the match marks as the player's). Until the duel flow
    // sets it, every ride is a single ride. (Defined beside its reset, so that reading it
    // links the reset.)
    static bool IsOnlineGame;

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

    // The device's own culture name ("en-GB"): numbers are never written through a
    // locale here, so this is the device's setting as the engine reports it.
    static std::string CurrentCulture();
};
