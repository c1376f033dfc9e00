#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// A trigger that tells the scene when a bike ("Player") enters it.
class CollideWithPlayer : public engine::Behaviour {
public:
    engine::Event<> ActionOnTrigger;

    void OnTriggerEnter(engine::Collider& other) override;
};
