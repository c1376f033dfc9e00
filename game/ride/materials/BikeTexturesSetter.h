#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

struct BikeTexturesSO;
class BikePartTypeTexture;

// The race bike's look: its own copy of each part type's template material, textured for
// the equipped part's rarity, put on the slots its renderers name.
class BikeTexturesSetter : public engine::Behaviour {
public:
    std::shared_ptr<BikeTexturesSO> bikeTextures;
    engine::Handle<engine::GameObject> playerObject;
    std::vector<engine::Handle<BikePartTypeTexture>> bikeParts;
    // This bike's copies, by part type.
    std::vector<std::shared_ptr<engine::Material>> materials;

    // `currentParts`: the equipped part id of each part type, by part type.
    void SetMaterials(const std::vector<int>& currentParts);
    // Every part type in its jump-event textures.
    void SetJumpEventTextures();
    // Collects every BikePartTypeTexture under playerObject (inactive ones too) into bikeParts.
    void RefreshParts();

private:
    // A copy of the part type's template (a plain material when the type has none).
    std::shared_ptr<engine::Material> CopyOfTemplate(int partType) const;
    void PutOnRenderers();
    const BikeTexturesSO& Textures();
};
