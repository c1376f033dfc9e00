#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/core/config/PlayerControllerInterface.h"
#include "game/core/remote/RemoteConfigRecords.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class NetworkIdentity;
class PlayerInput;
class bicycle_code;
class JumpRotationController;
// Components of the bike that join it later (the duel's record, the road distance, the
// rider, the sounds, the materials); the hub holds their references from the template.
class PlayerData;
class BikePathController;
class biker_logic_mecanim;
class PlayerSoundController;
class BikeTexturesSetter;

// The hub of one bike: it joins the bike's components and carries what all of them read
// (speed, average pitch, the steering's speed loss, the booster in use, the dirt test),
// and it decides whether this is the player's own bike.
//
// The player's bike and the replayed opponent's bike are the same template; they differ
// only through IsControlling(): the rider statistics, whether boosters count, which
// booster event is heard, and which bike the statics `Instance` and
// `PlayerInput::instance` mean.
class PlayerController : public engine::Behaviour, public PlayerControllerInterface {
public:
    // The controlled bike's hub, set at its creation.
    static engine::Handle<PlayerController> Instance;
    // Trick events of the developers' manual test controller; nothing listens. Emptied
    // when the controlled hub is destroyed.
    static engine::Event<> StuntBackflip;
    static engine::Event<> SlideLeft;
    static engine::Event<> FastSlideLeft;
    static engine::Event<> SlideRight;
    static engine::Event<> FastSlideRight;

    // References from the template.
    engine::Handle<NetworkIdentity> networkIdentity;
    engine::Handle<PlayerData> playerData;
    engine::Handle<BikePathController> bikePathController;
    engine::Handle<bicycle_code> bicycleCode;
    engine::Handle<biker_logic_mecanim> bikeAnim;
    engine::Handle<JumpRotationController> jumpController;
    engine::Handle<PlayerSoundController> playerSoundController;
    engine::Handle<BikeTexturesSetter> bikeTexturesSetter;
    engine::Handle<PlayerInput> input;
    engine::Handle<engine::Transform> avatarPositionTr;
    engine::Handle<engine::Transform> cameraLookAt;
    engine::Handle<engine::Rigidbody> playerRigidbody;
    engine::Handle<engine::Transform> rearWheelGroundPos;
    engine::Handle<engine::Transform> frontWheelGroundPos;
    // Layers of the road surfaces for the dirt test. The value 22 is the bit set of
    // layers 1, 2 and 4, not layer 22: a template names its road layer here.
    engine::LayerMask bikePathLayerMask = 22;

    // The current speed loss from steering.
    float speedLossOnTurn = 0.0f;
    // The bike's ride has crossed the finish line. The duel's ride record of the bike
    // writes it; until then it stays false.
    bool rideFinished = false;
    // km/h with one decimal, written by the physics.
    float PlayerSpeed = 0.0f;
    // Mean of the recent pitch samples, degrees (positive: nose down).
    float averageAngle = 0.0f;
    // The recent pitch samples, oldest first.
    std::deque<float> angles;
    // The booster in use, or none.
    std::optional<Booster> currentBooster;
    // The last dirt test and its hits.
    mutable bool isAboveDirtRoad = false;
    mutable std::vector<engine::RaycastHit> groundHits;
    // The equipped part id of each part type, by part type, built at creation for the
    // controlled bike (a type the profile lacks gets the stock part 0).
    std::vector<int> equippedPartIds;

    // How often this bike asked the physics world and read its maximum speed: figures for
    // the ride's speed goals.
    struct Counters {
        std::int64_t queries = 0;
        std::int64_t maxSpeedReads = 0;
    };
    mutable Counters counters;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Adds one pitch sample and updates averageAngle.
    void CalculateAngle();
    engine::Rigidbody* GetPlayerRigidbody() const;
    engine::Transform* GetRearWheelGroundPos() const;
    engine::Transform* GetFrontWheelGroundPos() const;

    // Whether this bike's ride is finished: the one place the ride asks it. A single ride
    // has no duel record and always reads "not finished".
    bool IsRideFinished() const { return rideFinished; }

    // PlayerControllerInterface.
    bool IsControlling() const override;
    float GetPlayerSpeed() const override { return PlayerSpeed; }
    float GetAngleClamped() const override { return averageAngle; }
    float GetBoosterBonus(BoosterEffectType type) const override;
    // A ray from the body straight down (50 m, on bikePathLayerMask): whether a hit, in
    // the order returned, is tagged "Dirt". Stores isAboveDirtRoad and groundHits.
    bool IsAboveDirtRoad() const override;
    // 0 until the bike has a road-distance component.
    float GetRoadDistance() const override;
    bool isOnGround() const override;
    float timeInAir() const override;
    bool rearBrakeOn() const override;
    // Where the bike is: its body's position (the listener follows it).
    engine::Vector3 Position() const override;

private:
    void OnBooster(const Booster* booster);
    engine::Subscription boosterSubscription_;
};

// One pitch sample from the body's Euler pitch (0..360): nose-down angles up to 90,
// nose-up ones from 5 degrees on (down to -90), the 5 degrees between reading as level.
float PitchSample(float eulerPitch);
