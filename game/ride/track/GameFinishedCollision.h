#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

// The finish line: a trigger across the course. A bike crossing it finishes its ride.
class GameFinishedCollision : public engine::Behaviour {
public:
    // Its presence tells the race that the course has a finish.
    static engine::Handle<GameFinishedCollision> instance;

    engine::Event<> triggerPlayerAction;

    void Awake() override;
    // A collider tagged "Player": the first contact of each bike raises
    // GameController::OnGameFinished with the ride clock, then triggerPlayerAction. A bike
    // of several colliders, touching again, or crossing twice finishes only once a ride.
    void OnTriggerEnter(engine::Collider& other) override;

    bool HasFinished(const engine::Object& bike) const;

private:
    std::vector<engine::Handle<engine::GameObject>> finished_;
};
