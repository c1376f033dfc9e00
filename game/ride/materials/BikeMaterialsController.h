#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/core/data/PartType.h"

struct BikeTexturesSO;
struct BikePart;
struct PrefsData;

// The garage and menu bike: writes the equipped parts' textures straight into the shared
// menu materials, so every menu bike shows them, and follows equipment changes.
class BikeMaterialsController : public engine::Behaviour {
public:
    std::shared_ptr<BikeTexturesSO> bikeTextures;

    void Awake() override;
    void OnDestroy() override;

    // Every part type, 0 to 7.
    void SetTexturesOnMaterials();
    // The profile's equipped part of the type (stock without a profile or an entry).
    void SetTexture(PartType partType);
    void SetJumpEventTexture();

    void OnEquipBikePartSuccess(const BikePart& part);
    void OnDownloadUserData(const std::shared_ptr<PrefsData>& data);
    void OnSetCurrentPreset(std::int32_t preset);

private:
    const BikeTexturesSO& Textures();
    engine::Subscription equipSubscription_;
    engine::Subscription userDataSubscription_;
    engine::Subscription presetSubscription_;
};
