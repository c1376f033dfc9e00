#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// The duel's tag on a spawned bike: which player it carries and whether it is the
// player's own. The duel flow sets both before it activates the bike, so that the bike's
// components read them from their first hook on.
class NetworkIdentity : public engine::Behaviour {
public:
    bool isControlling = false;
    // The backend user id, or "bot" for a recorded ride.
    std::string id;
};
