#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}  // namespace engine

struct BikeTexturesSO;

// The rider's look on a duel bike: the own look on the player's bike, an opponent's look
// on the other.
class BikerTextureSetter : public engine::Behaviour {
public:
    std::shared_ptr<BikeTexturesSO> bikeTexturesSO;
    // The rider's skinned renderer; its own material copy takes the texture.
    engine::Handle<engine::Renderer> bikerMesh;
    // Which look the bike was given last.
    bool ownLook = false;

    void SetTexture(bool isControlling);
};
