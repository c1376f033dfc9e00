#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// The rider's eleven bones, in a fixed order. The rider model and the ragdoll template
// each carry one, so that a fall can pose the ragdoll bone by bone as the rider stood.
class RagdollObjects : public engine::Behaviour {
public:
    static constexpr std::size_t kBoneCount = 11;

    engine::Handle<engine::Transform> pilotHips;
    engine::Handle<engine::Transform> pilotChest;
    engine::Handle<engine::Transform> pilotHead;
    engine::Handle<engine::Transform> pilotLeftArm;
    engine::Handle<engine::Transform> pilotLeftForeArm;
    engine::Handle<engine::Transform> pilotRightArm;
    engine::Handle<engine::Transform> pilotRightForeArm;
    engine::Handle<engine::Transform> pilotLeftUpperLeg;
    engine::Handle<engine::Transform> pilotLeftLeg;
    engine::Handle<engine::Transform> pilotRightUpperLeg;
    engine::Handle<engine::Transform> pilotRightLeg;

    // The bones in their order (a missing one is null).
    std::array<engine::Transform*, kBoneCount> Bones() const {
        return {pilotHips.Get(),          pilotChest.Get(),        pilotHead.Get(),
                pilotLeftArm.Get(),       pilotLeftForeArm.Get(),  pilotRightArm.Get(),
                pilotRightForeArm.Get(),  pilotLeftUpperLeg.Get(), pilotLeftLeg.Get(),
                pilotRightUpperLeg.Get(), pilotRightLeg.Get()};
    }
};
