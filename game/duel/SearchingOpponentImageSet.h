#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"

// The face of the searching display: one picture of its set, drawn at random.
class SearchingOpponentImageSet : public engine::Behaviour {
public:
    std::shared_ptr<SpritesSO> avatarsSO;
    engine::Handle<engine::Image> avatar;

    // Shows a random picture of the set; nothing with an empty set.
    void ShowRandom();
};
