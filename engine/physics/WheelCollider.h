#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// The suspension: spring (N/m), damper (N·s/m) and the rest point along the travel
// (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
    bool operator==(const JointSpring&) const = default;
};

// Tyre grip against slip: rising from (0, 0) to the extremum, falling to the asymptote,
// flat beyond. Values are friction coefficients (force per unit of load); stiffness
// scales the whole curve, 0 meaning no grip.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    bool operator==(const WheelFrictionCurve&) const = default;
    // The coefficient at a slip (its magnitude), before stiffness.
    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // Suspension force this step (N).
    float force = 0.0f;
    // Rolling slip: (wheel surface speed - ground speed) / max(|ground speed|, 1), and
    // sideways slip: the sideways ground speed over max(|forward speed|, 1).
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

// A wheel under a rigid body, simulated with a ray from its centre along the object's
// down axis (length suspension distance + radius). Each step it pushes the body up with
// its suspension, drives and brakes along its rolling direction and grips sideways, all
// at the force application point. The suspension carries its share of the body's
// weight at the target position, and integrates implicitly, so very stiff springs stay
// stable. Wheels are not shapes: they neither collide nor trigger.
class WheelCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    // Zero, negative or non-finite: a set-up error (throws std::invalid_argument).
    void SetRadius(float radius);
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance);
    JointSpring suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(JointSpring spring);
    // Metres above the base of the resting wheel where the forces act.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float distance);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float wheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float rate);
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }
    // Clamped at 0: a brake never drives.
    void SetBrakeTorque(float torque);
    // Degrees about the wheel's up axis.
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);
    WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(WheelFrictionCurve curve);
    WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(WheelFrictionCurve curve);
    // The body's mass carried by this wheel (from the centre of mass between the wheels).
    float sprungMass() const { return sprungMass_; }

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre at its current travel and its rotation (steer and spin included).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

private:
    friend class WheelSolver;  // writes what the wheel reports each step
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& centre) const override;
    bool isWheel() const override { return true; }
    bool Refuse(float value, const char* what) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_{35000.0f, 4500.0f, 0.5f};
    float forceAppPointDistance_ = 0.0f;
    float mass_ = 20.0f;
    float dampingRate_ = 0.25f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Simulation state.
    float sprungMass_ = 0.0f;
    float rpm_ = 0.0f;
    float spinAngle_ = 0.0f;  // degrees, for the pose
    float travel_ = -1.0f;    // centre to wheel centre along down; below 0 before the first step
    bool grounded_ = false;
    WheelHit hit_;
};

}  // namespace engine
