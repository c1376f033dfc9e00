#include "game/duel/match/NetworkIdentity.h"

#include "game/duel/match/NetworkClient.h"

void NetworkIdentity::Init(const std::string& playerId) {
    id = playerId;
    isControlling = id == NetworkClient::ClientID();
}
