/*
 * Dresses an already built bike in materials. Each group of parts gets a renderer under the
 * transform it must move with, together with a record of which part type fills which material
 * slot. The setter on the root then collects those records, and the hub keeps the setter. The
 * rider's skinned mesh comes last, with its own texture setter that shares the same texture set.
 */
#include "content/prefabs/BikeLook.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "content/prefabs/PrefabChild.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/config/BikeTexturesSO.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/materials/BikePartTypeTexture.h"
#include "game/ride/materials/BikeTexturesSetter.h"
#include "game/ride/rider/BikerTextureSetter.h"
#include "game/ride/rider/biker_logic_mecanim.h"

using engine::Transform;

namespace content {

namespace {

// The frame's decals keep their own material whatever the parts.
constexpr const char* kDecalMaterial = "bike_decals";
constexpr const char* kRiderMaterial = "biker";

// A renderer under `parent` whose slots take the given part types' materials, in order; a
// slot with changeMaterial clear holds `kDecalMaterial` and keeps it.
void PartsRenderer(Transform& parent, const char* name, std::initializer_list<PartTypeMat> slots,
                   const BikeTexturesSO& textures) {
    Transform& t = Child(parent, name, {0.0f, 0.0f, 0.0f});
    auto* renderer = t.gameObject().AddComponent<engine::MeshRenderer>();
    auto* part = t.gameObject().AddComponent<BikePartTypeTexture>();
    part->rend = renderer;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const PartTypeMat& slot : slots) {
        // Recorded for the decal slot too, so that an index in partTypeMats means the same slot in
        // the renderer's material list.
        part->partTypeMats.push_back(slot);
        std::shared_ptr<engine::Material> m =
            slot.changeMaterial ? textures.GetTemplateMat(slot.partType) : NamedMaterial(kDecalMaterial);
        // A missing material is replaced by a fresh one, because leaving it out would move every
        // later slot down by one.
        materials.push_back(m ? m : engine::Material::Create());
    }
    renderer->SetSharedMaterials(std::move(materials));
}

}  // namespace

// Follows the hub's pointers without checks, so bicycleCode with its transforms and wheel meshes,
// and bikeAnim, must be set before the call.
void AddBikeLook(engine::GameObject& root, PlayerController& hub) {
    const auto textures = BikeTexturesSO::Shared();
    bicycle_code& bike = *hub.bicycleCode;
    Transform& lean = *bike.bikeRot;
    // The frame appears twice: slot 0 takes the frame's material, while slot 2 has its flag clear
    // and shows the decals.
    PartsRenderer(lean, "mesh_frame",
                  {{PartType::frame, true}, {PartType::suspension, true}, {PartType::frame, false}},
                  *textures);
    PartsRenderer(lean, "mesh_drivetrain", {{PartType::cogset, true}, {PartType::crankset, true}}, *textures);
    PartsRenderer(*bike.steeringWheel, "mesh_handlebar",
                  {{PartType::handlebar, true}, {PartType::brakes, true}}, *textures);
    PartsRenderer(*bike.suspensionFront_down, "mesh_fork", {{PartType::fork, true}}, *textures);
    // The rims hang under the wheel meshes rather than the lean, so they turn and sink with the
    // wheels.
    PartsRenderer(bike.meshFrontWheel->transform(), "mesh_front_rim",
                  {{PartType::wheels, true}, {PartType::brakes, true}}, *textures);
    PartsRenderer(bike.meshRearWheel->transform(), "mesh_rear_rim",
                  {{PartType::wheels, true}, {PartType::brakes, true}}, *textures);

    // Must follow the renderers above: RefreshParts collects the parts that exist when it runs,
    // and one added later would be missed.
    auto* setter = root.AddComponent<BikeTexturesSetter>();
    setter->bikeTextures = textures;
    setter->playerObject = &root;
    setter->RefreshParts();
    hub.bikeTexturesSetter = setter;

    // The rider's body, textured by the duel's set-up of each bike.
    Transform& riderT = hub.bikeAnim->transform();
    Transform& body = Child(riderT, "biker_mesh", {0.0f, 0.0f, 0.0f});
    auto* skin = body.gameObject().AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMaterial(NamedMaterial(kRiderMaterial));
    auto* look = root.AddComponent<BikerTextureSetter>();
    look->bikeTexturesSO = textures;
    look->bikerMesh = skin;
}

}  // namespace content
