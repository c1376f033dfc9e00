#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class PlayerController;

// The runner's report of one bike's jump cycles and pedalling, for every ride mode: a line
// when a jump starts ("jump started at 27.4 km/h"), when it lands ("landed soft after
// 0.86 s", or hard), and when pedalling stops at top speed and resumes. Make it after the
// bike, so that in each physics step it sees the pedalling of that step.
class RideJumpReport : public engine::Behaviour {
public:
    engine::Handle<PlayerController> bike;
    // Where the lines go.
    std::function<void(const std::string&)> say;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    int jumpsStarted() const { return started_; }
    int landings() const { return landed_; }

private:
    void Say(const std::string& line) const;
    void OnLanded(PlayerController& hub, engine::Vector3 at, float timeInAir);

    bool wasJumping_ = false;
    bool wasStopped_ = false;
    int started_ = 0;
    int landed_ = 0;
    engine::Subscription landing_;
};
