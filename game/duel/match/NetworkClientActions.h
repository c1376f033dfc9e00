#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/duel/match/NetworkClient.h"

// The match events the sign-in and the menus take part in.
class NetworkClientActions {
public:
    NetworkClientActions() = delete;
    static void SetPlayerName(const std::string& name) { NetworkClient::SetPlayerName(name); }
    static engine::Event<const std::string&>& OnSetPlayerName();

    // The join of a duel after a championship entry: raises JoinGameRequested, which the
    // match client answers by starting a match unless it is in one already. The two ids
    // are not used further.
    static void OnJoinGame(int championshipId, int mapId) { JoinGameRequested().Raise(championshipId, mapId); }
    static engine::Event<int, int>& JoinGameRequested();
    // A player left the match; carries the player's id.
    static engine::Event<const std::string&>& OnPlayerLeftGame();
};
