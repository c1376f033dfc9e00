/*
 * Maps the profile's equipped parts to rarities and has the shared texture asset write the
 * matching textures. Awake paints every part type once, then three subscriptions keep the look
 * current: an equip event repaints only its own type, while new user data or another preset
 * repaints all of them.
 */
#include "game/ride/materials/BikeMaterialsController.h"

#include "game/core/config/BikeTexturesSO.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"

namespace {
// Relies on crankset being the last enumerator: 7 + 1 gives 8 types. A type added after it would
// be left out of the loop.
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;
}  // namespace

// An asset already assigned is kept; otherwise the shared one is fetched at first use.
const BikeTexturesSO& BikeMaterialsController::Textures() {
    if (!bikeTextures) bikeTextures = BikeTexturesSO::Shared();
    return *bikeTextures;
}

void BikeMaterialsController::Awake() {
    SetTexturesOnMaterials();
    equipSubscription_ = FbClientActions::OnEquipBikePartSuccess.Subscribe(
        *this, [this](const BikePart& part) { OnEquipBikePartSuccess(part); });
    userDataSubscription_ = FbClientActions::OnDownloadUserData.Subscribe(
        *this, [this](std::shared_ptr<PrefsData> data) { OnDownloadUserData(data); });
    presetSubscription_ = FbClientActions::OnSetCurrentPreset.Subscribe(
        *this, [this](std::int32_t p) { OnSetCurrentPreset(p); });
}

void BikeMaterialsController::OnDestroy() {
    equipSubscription_.Reset();
    userDataSubscription_.Reset();
    presetSubscription_.Reset();
}

void BikeMaterialsController::SetTexturesOnMaterials() {
    for (int type = 0; type < kPartTypeCount; ++type) SetTexture(static_cast<PartType>(type));
}

void BikeMaterialsController::SetTexture(PartType partType) {
    // Id 0 stands when there is no profile or no entry of this type. With duplicate entries the
    // first one wins, since the search stops there.
    int partId = 0;
    if (const auto& profile = QEL::Firebase::Prefs::data) {
        for (const auto& entry : profile->bikeParts) {
            if (entry.partType != partType) continue;
            partId = entry.CurrentEquipped();
            break;
        }
    }
    Textures().SetTexture(partType, BikeTexturesSO::RarityOf(partType, partId));
}

void BikeMaterialsController::SetJumpEventTexture() { Textures().SetJumpEventTexture(); }

void BikeMaterialsController::OnEquipBikePartSuccess(const BikePart& part) { SetTexture(part.partType); }

void BikeMaterialsController::OnDownloadUserData(const std::shared_ptr<PrefsData>&) {
    SetTexturesOnMaterials();
}

void BikeMaterialsController::OnSetCurrentPreset(std::int32_t) { SetTexturesOnMaterials(); }
