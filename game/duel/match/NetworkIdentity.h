#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class PlayerData;
class PlayerController;
class BikeTexturesSetter;

// The duel's tag on a spawned bike: which player it carries and whether it is the
// player's own. The duel flow sets both before it activates the bike, so that the bike's
// components read them from their first hook on.
class NetworkIdentity : public engine::Behaviour {
public:
    engine::Handle<PlayerData> playerData;
    engine::Handle<PlayerController> playerController;
    engine::Handle<BikeTexturesSetter> bikeTexturesSetter;
    bool isControlling = false;
    // The backend user id, or "bot" for a recorded ride.
    std::string id;

    // Takes the id; the bike is the player's own when it is the signed-in user's.
    void Init(const std::string& playerId);
    bool IsControlling() const { return isControlling; }
    const std::string& GetId() const { return id; }

    // The finish line (a trigger tagged "FinishGameCollider") marks this bike's ride
    // finished, own bike or opponent, and has the duel save the opponent's result.
    void OnTriggerEnter(engine::Collider& other) override;
};
