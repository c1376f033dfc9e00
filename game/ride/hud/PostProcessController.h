#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class PostProcessVolume;
}

// Post-processing costs too much below the highest quality: the race scene's volume is on
// only when the stored quality setting is high (2).
class PostProcessController : public engine::Behaviour {
public:
    engine::Handle<engine::PostProcessVolume> volume;

    static constexpr int kHighQuality = 2;

    void Awake() override;
};
