#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

class PlayerController;

// The runner's lines for the race overlay: every 10 s of the ride's clock the overlay as
// the player sees it ("HUD: 43 km/h, 00:20, 1st": speed, clock, place), taken on the first
// frame the overlay has rewritten its texts after each mark.
class RideHudReport : public engine::Behaviour {
public:
    std::function<void(const std::string&)> say;

    void LateUpdate() override;

    static constexpr float kReportEvery = 10.0f;

private:
    float nextReport_ = kReportEvery;
    bool armed_ = false;
};

// "bike rarities: frame stock, wheels common, ...": the rarity each part of `bike` is
// dressed in, by part type.
std::string BikeRarities(const PlayerController& bike);
