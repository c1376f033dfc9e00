#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine {
class GameObject;
class Renderer;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

class PlayerController;
class PlayerInput;
struct PlayerGlobalParametersSO;

// The physics of one bike: a rigid body on two wheel colliders. Each physics step turns
// the bike's input record and the ride tuning into springs, dampers, drag, drive and
// brake torques, sideways grip, the centre of mass, the steer angle, the alignment to the
// terrain and the rider's lean, and writes the bike's speed into its hub.
//
// A step writes only what its branches write: torques, stiffnesses and springs keep their
// last values otherwise. The `CoM` marker and the body's centre of mass are two values:
// a marker-only write reaches the body at the next write that applies the marker.
//
// The wheel meshes' colours tell which branch ran: green rear for drive, red front for
// the front-brake shift, red rear for the rear brake, black otherwise.
class bicycle_code : public engine::Behaviour {
public:
    // Template references and values.
    engine::Handle<engine::Rigidbody> rigid;
    engine::LayerMask groundLayer;
    engine::Handle<engine::Transform> bikeRot;
    engine::Handle<engine::Transform> bikePedalsAnimRot;
    engine::Handle<engine::WheelCollider> coll_frontWheel;
    engine::Handle<engine::WheelCollider> coll_rearWheel;
    engine::Handle<engine::Transform> frontWheelGroundPos;
    engine::Handle<engine::GameObject> meshFrontWheel;
    engine::Handle<engine::GameObject> meshRearWheel;
    engine::Handle<engine::Transform> CoM;
    float normalCoM = 0.0f;
    // Optional.
    engine::Handle<engine::Transform> rearPendulumn;
    engine::Handle<engine::Transform> steeringWheel;
    engine::Handle<engine::Transform> suspensionFront_down;
    float airRes = 1.0f;
    engine::Handle<PlayerController> playerController;
    engine::Handle<PlayerInput> playerInput;
    float wheelRotationSpeed = 0.01f;
    std::vector<float> crashAngles;

    // State.
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    float LegsPower = 0.0f;
    float frontWheelAPD = 0.0f;
    float baseDistance = 0.0f;
    bool rearPend = false;
    engine::Handle<engine::Renderer> meshFrontWheelRend;
    engine::Handle<engine::Renderer> meshRearWheelRend;
    bool isFrontWheelInAir = true;
    engine::Vector3 wheelCCenter;
    engine::RaycastHit hit;
    float stiffPowerGain = 0.0f;
    float stiffPowerGainFront = 0.0f;
    float tmpMassShift = 0.0f;
    bool crashed = false;
    bool overrideDamper = false;
    engine::Vector3 playerLockPos;
    engine::Quaternion playerLockRot;
    bool playerLockSetFlag = false;
    float inputHoldTime = 0.0f;
    float noInputTime = 0.0f;
    float destinationSteeringAngle = 0.0f;
    engine::Quaternion destinationSteeringWheelRotation;
    // The pedalling sway angle, written by the pedalling.
    float pedalsBodyRotation = 0.0f;
    // Set by the controls while racing; the step does not read it.
    bool bikeUnlocked = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Both dampers switch to the jump damper from the next step, until SetDamperToOrigin.
    void OverrideDamper() { overrideDamper = true; }
    void SetDamperToOrigin() { overrideDamper = false; }
    // Pitches the bike to the third crash angle plus 10, keeping yaw and roll.
    void OnCrashed();

private:
    // The input of this step, with values that are not numbers read as 0.
    struct StepInput {
        float vertical = 0.0f;
        float horizontal = 0.0f;
        float verticalMassShift = 0.0f;
        float horizontalMassShift = 0.0f;
        bool rearBrake = false;
    };
    StepInput ReadInput(const PlayerInput& in);
    void PlaceWheel(engine::WheelCollider& wheel, bool isFront);
    void Steering(const StepInput& in, const PlayerGlobalParametersSO& global, float dt);
    void TerrainAndLean(const StepInput& in, const PlayerGlobalParametersSO& global, float dt);
    void Restart(PlayerInput& in);
    // The marker's local position becomes the body's centre of mass.
    void ApplyCoM();
    void SetCoM(engine::Vector3 local);
    engine::Vector3 com() const;

    bool ready_ = false;
    bool warnedInput_ = false;
};
