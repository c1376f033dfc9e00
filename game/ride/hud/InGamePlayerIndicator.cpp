#include "game/ride/hud/InGamePlayerIndicator.h"

#include <utility>

#include "game/ride/bike/PlayerController.h"

void InGamePlayerIndicator::Initialize(PlayerController& own) { bike = &own; }

void InGamePlayerIndicator::UpdatePosition(int place, std::shared_ptr<engine::Sprite> sprite,
                                           std::string text) {
    position = place;
    positionSprite = std::move(sprite);
    positionText = std::move(text);
}

void InGamePlayerIndicator::UpdateDistance(float d) { distance = d; }
