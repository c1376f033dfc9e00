/*
 * Builds one private material per part type, then swaps those into the renderer slots that ask for
 * them. SetMaterials and SetJumpEventTextures both rebuild the whole list and end in
 * PutOnRenderers, which reaches only the renderers held in bikeParts. RefreshParts fills that list
 * but applies nothing, so it has to run before them when the bike's hierarchy has changed.
 */
#include "game/ride/materials/BikeTexturesSetter.h"

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "game/core/config/BikeTexturesSO.h"
#include "game/core/data/PartType.h"
#include "game/ride/materials/BikePartTypeTexture.h"

namespace {
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;
}  // namespace

const BikeTexturesSO& BikeTexturesSetter::Textures() {
    if (!bikeTextures) bikeTextures = BikeTexturesSO::Shared();
    return *bikeTextures;
}

// Reads bikeTextures directly, so Textures() must have run first to fill it; both callers do that
// in their first line. Copying keeps the texturing of one bike off the shared template.
std::shared_ptr<engine::Material> BikeTexturesSetter::CopyOfTemplate(int partType) const {
    auto source = bikeTextures->GetTemplateMat(static_cast<PartType>(partType));
    return source ? std::make_shared<engine::Material>(*source) : engine::Material::Create();
}

void BikeTexturesSetter::SetMaterials(const std::vector<int>& currentParts) {
    const BikeTexturesSO& textures = Textures();
    materials.clear();
    // The position is the part type: {4, 0} gives type 0 the part with id 4 and type 1 the part
    // with id 0. Each copy is pushed in the same order, so materials can be indexed by type
    // afterwards.
    for (std::size_t i = 0; i < currentParts.size(); ++i) {
        const int type = static_cast<int>(i);
        auto copy = CopyOfTemplate(type);
        textures.SetTexture(*copy, static_cast<PartType>(type), currentParts[i]);
        materials.push_back(std::move(copy));
    }
    PutOnRenderers();
}

void BikeTexturesSetter::SetJumpEventTextures() {
    const BikeTexturesSO& textures = Textures();
    materials.clear();
    for (int type = 0; type < kPartTypeCount; ++type) {
        auto copy = CopyOfTemplate(type);
        textures.SetJumpEventTextureInGame(*copy, static_cast<PartType>(type));
        materials.push_back(std::move(copy));
    }
    PutOnRenderers();
}

void BikeTexturesSetter::PutOnRenderers() {
    for (const auto& handle : bikeParts) {
        BikePartTypeTexture* part = handle.Get();
        engine::Renderer* renderer = part ? part->rend.Get() : nullptr;
        if (!renderer) continue;
        // This is a local list, so changes to it take effect only through SetSharedMaterials
        // below. Slots skipped in the loop go back with the material they had.
        auto slots = renderer->sharedMaterials();
        for (std::size_t j = 0; j < part->partTypeMats.size(); ++j) {
            const PartTypeMat& slot = part->partTypeMats[j];
            if (!slot.changeMaterial) continue;
            const int type = static_cast<int>(slot.partType);
            // A list of 5 part ids yields materials 0 to 4, so a slot naming type 6 is skipped
            // with a warning. The same happens when partTypeMats has more entries than the
            // renderer has slots.
            if (type < 0 || static_cast<std::size_t>(type) >= materials.size() || j >= slots.size()) {
                engine::Assets::WarnOnce("BikeTexturesSetter:" + part->gameObject().name() + ":" +
                                             engine::NumberFormat::ToString(type),
                                         "[BikeTexturesSetter] no material for part type " +
                                             engine::NumberFormat::ToString(type) + " on " +
                                             part->gameObject().name() + "; the slot keeps its own");
                continue;
            }
            slots[j] = materials[static_cast<std::size_t>(type)];
        }
        renderer->SetSharedMaterials(std::move(slots));
    }
}

// Starts from an empty list, so repeated calls add no duplicates. Without a playerObject the
// search begins at this component's own object.
void BikeTexturesSetter::RefreshParts() {
    bikeParts.clear();
    engine::GameObject* root = playerObject.Get();
    if (!root) root = &gameObject();
    for (BikePartTypeTexture* part : root->GetComponentsInChildren<BikePartTypeTexture>(true))
        bikeParts.emplace_back(part);
}
