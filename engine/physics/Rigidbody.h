#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class WheelCollider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Bits of Rigidbody::constraints(). Position freezes are about world axes; rotation
// freezes about the body's own axes (a bike frozen about z never rolls by itself).
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

// A simulated body. Its pose is its object's pose (the pivot); the centre of mass is a
// separate point in the body's frame that can move without moving the pose. Bodies never
// sleep.
//
// Drag follows v <- v * max(0, 1 - drag * dt) once per step (the same for angular drag),
// so large angular drags stop rotation quickly without reversing it. Forces and torques
// added between steps are applied over the next step and then cleared. Non-finite
// values are refused with a logged error; the body keeps its last valid state.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // A zero, negative or non-finite mass is a set-up error (throws std::invalid_argument).
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    int constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode) { collisionMode_ = mode; }
    // Angular speed limit in radians a second (7 unless changed).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value);
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool value);

    // Velocity of the centre of mass, world space.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians a second, world space.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    // Centre of mass in the body's frame. Setting it keeps the pose and both velocities;
    // it may be set any number of times between steps.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 localPoint);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments in the body's frame. Computed from the colliders unless set.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 tensor);
    void ResetInertiaTensor();

    // The pivot pose. Setting it teleports the body (velocities kept, nothing smeared).
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Moves to the pose during the next step: a kinematic body sweeps there (pushing what
    // it meets); a dynamic body is placed there and keeps its velocities.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddTorque(float x, float y, float z, ForceMode mode = ForceMode::Force) {
        AddTorque({x, y, z}, mode);
    }
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);

    // Engine use: the Bullet body (null while not in the world) and its shapes' colliders.
    btRigidBody* bulletBody() const { return body_.get(); }
    int shapeCount() const { return static_cast<int>(children_.size()); }
    Collider* ShapeCollider(int index) const {
        return index >= 0 && index < shapeCount() ? children_[static_cast<std::size_t>(index)].collider
                                                  : nullptr;
    }

    // Engine use: a point's velocity as the last step began.
    Vector3 PointVelocityAtStepStart(Vector3 worldPoint) const {
        return stepVelocity_ + Vector3::Cross(stepAngularVelocity_, worldPoint - stepCenter_);
    }

    bool IsSleeping() const { return false; }
    void WakeUp() {}
    void Sleep() {}

protected:
    void OnComponentAwake() override;
    void OnComponentEnabled() override;
    void OnComponentDisabled() override;
    void OnComponentDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class WheelCollider;
    struct Pending {
        Vector3 force, torque;                  // applied over the step
        Vector3 impulse, angularImpulse;        // applied at the start of the step
        Vector3 velocityChange, angularChange;  // straight onto the velocities
        std::optional<Vector3> movePosition;
        std::optional<Quaternion> moveRotation;
    };

    bool inWorld() const { return body_ != nullptr; }
    void ApplyMassProperties();
    void ApplyCenterOfMassOffsets();
    Vector3 ComputedInertia() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;
    float maxAngularVelocity_ = 7.0f;
    bool detectCollisions_ = true;
    Vector3 centerOfMass_;
    bool centerOfMassSet_ = false;
    std::optional<Vector3> inertiaOverride_;
    // Held while the body is not in the world.
    Vector3 velocity_, angularVelocity_;
    Pending pending_;

    // World bookkeeping.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> placeholder_;
    struct Child {
        Collider* collider;
        Vector3 localPosition;  // relative to the pivot
        Quaternion localRotation;
    };
    std::vector<Child> children_;
    std::vector<WheelCollider*> wheels_;
    // Motion at the start of the last step, for the relative velocity of new contacts.
    Vector3 stepVelocity_, stepAngularVelocity_, stepCenter_;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    // Load shares of the wheels for their rest force, recomputed when the centre moves.
    bool wheelSharesDirty_ = true;
    bool registered_ = false;
};

}  // namespace engine
