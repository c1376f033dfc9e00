#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/duel/match/NetworkClient.h"

// The match events the sign-in takes part in.
class NetworkClientActions {
public:
    NetworkClientActions() = delete;
    static void SetPlayerName(const std::string& name) { NetworkClient::SetPlayerName(name); }
    static engine::Event<const std::string&>& OnSetPlayerName();
};
