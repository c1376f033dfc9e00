#pragma once

#include <functional>

#include "engine/core/StaticReset.h"
#include "engine/math/Vector3.h"
#include "game/core/remote/RemoteConfigRecords.h"

// What the rider statistics and the tuning getters read from one bike. The bike's hub
// (`PlayerController`) implements it; tests implement it with plain values.
class PlayerControllerInterface {
public:
    virtual ~PlayerControllerInterface() = default;

    // Whether this is the locally controlled bike (its own statistics, boosters count).
    virtual bool IsControlling() const = 0;
    // The bike's speed, km/h (the hub's `PlayerSpeed`).
    virtual float GetPlayerSpeed() const = 0;
    // The mean pitch of the last samples, degrees; positive is downhill (the hub's
    // `averageAngle`).
    virtual float GetAngleClamped() const = 0;
    // The bonus of the booster in use for one effect; 0 without one.
    virtual float GetBoosterBonus(BoosterEffectType type) const = 0;
    // Whether a surface tagged "Dirt" lies under the bike (a downward ray; only asked off
    // the road).
    virtual bool IsAboveDirtRoad() const = 0;
    // The horizontal distance from the bike to the road (the road-distance component's
    // GetDistance()), metres.
    virtual float GetRoadDistance() const = 0;
    // The ground test: on the ground, and the seconds since the last ground contact.
    virtual bool isOnGround() const = 0;
    virtual float timeInAir() const = 0;
    // The rear brake of the bike's input record is held.
    virtual bool rearBrakeOn() const = 0;
    // Where the bike is in the world (its hub's position); the sound's listener follows it.
    virtual engine::Vector3 Position() const = 0;

    // The locally controlled bike (`PlayerController.Instance`), or null when the scene has
    // none. The ride installs the lookup; without it there is no controlled bike.
    static const PlayerControllerInterface* Controlled() {
        auto& find = ControlledLookup();
        return find ? find() : nullptr;
    }
    static void SetControlledLookup(std::function<const PlayerControllerInterface*()> lookup) {
        ControlledLookup() = std::move(lookup);
    }

private:
    static std::function<const PlayerControllerInterface*()>& ControlledLookup() {
        static std::function<const PlayerControllerInterface*()> lookup;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { lookup = nullptr; });
        return lookup;
    }
};
