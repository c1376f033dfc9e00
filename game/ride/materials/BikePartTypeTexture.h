#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/data/PartType.h"

namespace engine {
class Renderer;
}  // namespace engine

// Which part type's material one material slot of a renderer takes.
struct PartTypeMat {
    PartType partType{};
    // Clear: the slot keeps the renderer's own material.
    bool changeMaterial = true;
};

// On each renderer of the race bike: its material slots, in slot order.
class BikePartTypeTexture : public engine::Behaviour {
public:
    std::vector<PartTypeMat> partTypeMats;
    engine::Handle<engine::Renderer> rend;
};
