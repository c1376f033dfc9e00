#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
}

class PlayerController;

// One rider's card on the race overlay: whose bike it follows, its place in the race and,
// for the opponent, how far away it is. It keeps what it is told for the card to show.
class InGamePlayerIndicator : public engine::Behaviour {
public:
    void Initialize(PlayerController& bike);
    void UpdatePosition(int position, std::shared_ptr<engine::Sprite> sprite, std::string positionText);
    void UpdateDistance(float distance);

    engine::Handle<PlayerController> bike;
    // -1 until a place is set; 0 first, 1 second.
    int position = -1;
    std::shared_ptr<engine::Sprite> positionSprite;
    std::string positionText;
    float distance = 0.0f;
};
