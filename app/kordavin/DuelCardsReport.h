#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

// The runner's lines for the riders' cards of a duel: both cards as the overlay shows them,
// once both are up ("cards: own Guest… (0), opponent Rival (340)"), then each change of the
// player's place with the race clock ("place: 2nd at 12.34 s").
class DuelCardsReport : public engine::Behaviour {
public:
    std::function<void(const std::string&)> say;

    void LateUpdate() override;

private:
    bool cardsShown_ = false;
    std::string place_;
};
