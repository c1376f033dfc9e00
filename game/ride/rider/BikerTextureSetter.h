#pragma once

#include "engine/core/Behaviour.h"

// The rider's look on a duel bike: the own look on the player's bike, an opponent's look
// on the other. For now it only keeps which one the bike was given.
class BikerTextureSetter : public engine::Behaviour {
public:
    void SetTexture(bool isControlling) { ownLook = isControlling; }
    bool ownLook = false;
};
