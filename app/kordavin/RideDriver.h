#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/kordavin/CoursePursuit.h"
#include "app/kordavin/RideHands.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class InputController;
class PlayerController;

// The hands of a single ride: each frame they follow the course's control points (pure
// pursuit) and work the scheme's controls to steer there, and they keep the ride's
// figures: every 10 s of the ride clock a line, each respawn, the top speed.
class RideDriver : public engine::Behaviour {
public:
    engine::Handle<PlayerController> bike;
    engine::Handle<InputController> controls;
    std::unique_ptr<CoursePursuit> pursuit;
    // None when the player at the window rides: then only the figures are kept.
    std::unique_ptr<RideHands> hands;
    // Metres along the course to the finish line.
    float finishAlong = 0.0f;
    std::function<void(const std::string&)> say;

    void Update() override;

    int respawns() const { return respawns_; }
    float topSpeed() const { return topSpeed_; }
    // Metres along the course the bike has come.
    float along() const;

private:
    engine::Vector3 lastPosition_;
    bool havePosition_ = false;
    int respawns_ = 0;
    float topSpeed_ = 0.0f;
    float nextReport_ = 10.0f;
};

// The control points' path length from the first point to point `index`.
float AlongPoints(const std::vector<engine::Vector3>& points, int index);
