#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

// The runner's line for the race camera: "camera on" once, in the first frame the race
// camera has pointed its rig at the bike and switched it on.
class RideCameraReport : public engine::Behaviour {
public:
    // Where the line goes.
    std::function<void(const std::string&)> say;

    void Update() override;

    bool told() const { return told_; }

private:
    bool told_ = false;
};
