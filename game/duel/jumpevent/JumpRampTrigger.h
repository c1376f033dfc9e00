#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ListenerList.h"

// The event ramp's lip, a trigger volume: the own bike reaching it is the moment of the
// jump. It answers once per ride; later entries (a bike rolling back) are ignored.
class JumpRampTrigger : public engine::Behaviour {
public:
    engine::ListenerList<> onBikeReached;

    bool reached() const { return reached_; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool reached_ = false;
};
