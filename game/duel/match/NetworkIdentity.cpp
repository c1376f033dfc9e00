#include "game/duel/match/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClient.h"

void NetworkIdentity::Init(const std::string& playerId) {
    id = playerId;
    isControlling = id == NetworkClient::ClientID();
}

void NetworkIdentity::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("FinishGameCollider")) return;
    if (PlayerData* record = playerData.Get()) record->data.isFinished = true;
}
