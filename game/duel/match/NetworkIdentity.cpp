#include "game/duel/match/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClient.h"

void NetworkIdentity::Init(const std::string& playerId) {
    id = playerId;
    isControlling = id == NetworkClient::ClientID();
}

void NetworkIdentity::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("FinishGameCollider")) return;
    if (PlayerData* record = playerData.Get()) record->data.isFinished = true;
    // Either bike's contact rebuilds the opponent's result: unfinished while only the
    // player has crossed, its time once it has.
    if (OnlineGameController* duel = OnlineGameController::Instance.Get()) duel->SaveBotResult();
}
