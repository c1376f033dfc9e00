/*
 * Stores the choice before looking for the rider's material, so ownLook is right even when the
 * material is absent and only a warning is logged. The texture asset falls back to the shared one
 * at first use.
 */
#include "game/ride/rider/BikerTextureSetter.h"

#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "game/core/config/BikeTexturesSO.h"

void BikerTextureSetter::SetTexture(bool isControlling) {
    ownLook = isControlling;
    engine::Renderer* renderer = bikerMesh.Get();
    auto material = renderer ? renderer->material() : nullptr;
    if (!material) {
        engine::Assets::WarnOnce("BikerTextureSetter:nomesh",
                                 "[BikerTextureSetter] no rider material; look not set");
        return;
    }
    if (!bikeTexturesSO) bikeTexturesSO = BikeTexturesSO::Shared();
    bikeTexturesSO->SetBikerTexture(*material, isControlling);
}
