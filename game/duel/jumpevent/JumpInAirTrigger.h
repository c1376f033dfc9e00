#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/ListenerList.h"
#include "game/duel/jumpevent/JumpRampTrigger.h"

// Watches the own bike after the lip and answers once, when the bike comes down and the
// ground straight below it is nearer than `triggerHeight`: however long the jump, that
// moment stands the same short time before touchdown, which is when the tap bar is shown.
class JumpInAirTrigger : public engine::Behaviour {
public:
    // Armed once the bike has reached the lip.
    engine::Handle<JumpRampTrigger> ramp;
    engine::LayerMask groundLayer;
    // Metres from the bike's body down to the ground.
    float triggerHeight = 4.0f;
    engine::ListenerList<> onBikeDescending;

    bool fired() const { return fired_; }
    void FixedUpdate() override;

private:
    bool fired_ = false;
};
