/*
 * Holds a body's settings and mirrors them into a Bullet body while one exists; without it, reads
 * fall back on the stored fields or the transform. Velocities, SetPosition and SetRotation act at
 * once, whereas forces and the Move calls gather in pending_ until the world's next fixed step
 * uses them. Changes to mass, inertia, gravity use and freezes go through ApplyMassProperties.
 * Bullet's origin is the centre of mass, so conversions between pivot and Bullet pose add or
 * subtract the rotated centre.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Returns true when the caller must stop without changing anything. The flag may cover more than
// finiteness, such as a rotation too short to normalize.
bool Refused(const Rigidbody& rb, bool finite, const char* what) {
    if (finite) return false;
    Debug::LogError(std::string("Refused a non-finite ") + what + " on the rigid body of '" +
                    rb.gameObject().name() + "'");
    return true;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (body_ && world_) world_->RemoveBody(*this);
}

void Rigidbody::OnComponentAwake() {}

void Rigidbody::OnComponentEnabled() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnComponentDisabled() {
    if (body_ && world_) world_->RemoveBody(*this);
}

void Rigidbody::OnComponentDestroyed() {
    if (body_ && world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // The negated test also catches NaN. Unlike the other setters this one throws, and the old
    // mass stays.
    if (!(std::isfinite(mass) && mass > 0.0f))
        throw std::invalid_argument("A rigid body's mass must be a finite number above 0 (on '" +
                                    gameObject().name() + "')");
    mass_ = mass;
    ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    if (Refused(*this, std::isfinite(drag), "drag")) return;
    drag_ = Mathf::Max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Refused(*this, std::isfinite(drag), "angular drag")) return;
    angularDrag_ = Mathf::Max(0.0f, drag);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    ApplyMassProperties();
}

void Rigidbody::SetIsKinematic(bool value) {
    // Without this, setting the same value again would make the body re-enter the world.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (body_ && world_) world_->BodyChanged(*this);
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints & FreezeAll;
    ApplyMassProperties();
}

void Rigidbody::SetFreezeRotation(bool value) {
    SetConstraints(value ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    if (Refused(*this, std::isfinite(value), "maximum angular velocity")) return;
    maxAngularVelocity_ = Mathf::Max(0.0f, value);
}

void Rigidbody::SetDetectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    if (body_ && world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
    if (Refused(*this, v.IsFinite(), "velocity")) return;
    velocity_ = v;
    if (body_) body_->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (Refused(*this, v.IsFinite(), "angular velocity")) return;
    angularVelocity_ = v;
    if (body_) body_->setAngularVelocity(ToBt(v));
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Spin adds more speed the farther the point is from the centre of mass: spin (0, 2, 0) at 3
    // units along x adds (0, 0, -6).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(position() + rotation() * localPoint);
}

void Rigidbody::SetCenterOfMass(Vector3 localPoint) {
    if (Refused(*this, localPoint.IsFinite(), "centre of mass")) return;
    centerOfMassSet_ = true;
    if (!body_) {
        centerOfMass_ = localPoint;
        return;
    }
    // Keep the pivot where it is: the body's origin (its centre of mass) moves instead.
    Vector3 pivot = position();
    // Pivot and rotation must be read before centerOfMass_ changes, because position() subtracts
    // it. With the pivot at (0, 5, 0), no rotation and a new centre of (0, 1, 0), the origin moves
    // to (0, 6, 0) and position() still gives (0, 5, 0).
    Quaternion q = rotation();
    centerOfMass_ = localPoint;
    ApplyCenterOfMassOffsets();
    btTransform t = bullet::Pose(pivot + q * centerOfMass_, q);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    body_->updateInertiaTensor();
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    // The volume-weighted centre of the body's shapes.
    Vector3 sum;
    float weight = 0.0f;
    for (std::size_t i = 0; i < children_.size() && compound_; ++i) {
        btVector3 mn, mx;
        compound_->getChildShape(static_cast<int>(i))->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        // The weights are volumes of bounding boxes, so a sphere counts as its enclosing cube; the
        // floor lets a flat shape count a little. Volumes of 1 at x = 0 and 3 at x = 4 give 12 / 4
        // = 3.
        float w = Mathf::Max(1e-9f, e.x() * e.y() * e.z());
        sum += children_[i].localPosition * w;
        weight += w;
    }
    Vector3 c = weight > 0.0f ? sum / weight : Vector3::zero();
    SetCenterOfMass(c);
    centerOfMassSet_ = false;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_) return FromBt(body_->getWorldTransform().getOrigin());
    return transform().position() + transform().rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const { return inertiaOverride_ ? *inertiaOverride_ : ComputedInertia(); }

void Rigidbody::SetInertiaTensor(Vector3 tensor) {
    // Zero is allowed: Bullet takes it as infinite inertia, so torque does not turn the body about
    // that axis.
    if (Refused(*this, tensor.IsFinite() && tensor.x >= 0 && tensor.y >= 0 && tensor.z >= 0,
                "inertia tensor"))
        return;
    inertiaOverride_ = tensor;
    ApplyMassProperties();
}

void Rigidbody::ResetInertiaTensor() {
    inertiaOverride_.reset();
    ApplyMassProperties();
}

Vector3 Rigidbody::ComputedInertia() const {
    // A body without shapes has nothing to compute from, so it gets a small even inertia: mass 5
    // gives 0.5 on each axis.
    if (!compound_ || children_.empty()) return Vector3::one() * (0.1f * mass_);
    btVector3 inertia;
    compound_->calculateLocalInertia(mass_, inertia);
    return FromBt(inertia);
}

Vector3 Rigidbody::position() const {
    if (!body_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * centerOfMass_;
}

Quaternion Rigidbody::rotation() const {
    if (!body_) return transform().rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(Vector3 p) {
    if (Refused(*this, p.IsFinite(), "position")) return;
    // A move queued earlier would otherwise carry the body off again in the next step.
    pending_.movePosition.reset();
    if (body_) {
        Quaternion q = rotation();
        btTransform t = bullet::Pose(p + q * centerOfMass_, q);
        body_->setCenterOfMassTransform(t);
        body_->setInterpolationWorldTransform(t);
        if (world_) world_->BodyMoved(*this);
    }
    transform().SetPosition(p);
    // The synced pose follows the teleport, since FinishBody compares with it and falls back on it
    // if the body diverges.
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    if (Refused(*this, q.IsFinite() && Quaternion::Dot(q, q) > 1e-12f, "rotation")) return;
    q = Quaternion::Normalize(q);
    pending_.moveRotation.reset();
    if (body_) {
        // Read before the turn: the body rotates about its pivot, so an off-centre centre of mass
        // swings to a new place.
        Vector3 p = position();
        btTransform t = bullet::Pose(p + q * centerOfMass_, q);
        body_->setCenterOfMassTransform(t);
        body_->setInterpolationWorldTransform(t);
        if (world_) world_->BodyMoved(*this);
    }
    transform().SetRotation(q);
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (Refused(*this, p.IsFinite(), "move position")) return;
    // A later call before the step replaces this one; a kinematic body sweeps to the target, while
    // a dynamic one is placed there.
    pending_.movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (Refused(*this, q.IsFinite() && Quaternion::Dot(q, q) > 1e-12f, "move rotation")) return;
    pending_.moveRotation = Quaternion::Normalize(q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refused(*this, force.IsFinite(), "force")) return;
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            // Multiplied by the mass so that the step's division by it leaves the acceleration
            // asked for: 3 on a mass of 2 queues a force of 6.
            pending_.force += force * mass_;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += force;
            break;
    }
}

// The rotation is taken now, so the force keeps its world direction even if the body turns before
// the step.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Refused(*this, torque.IsFinite(), "torque")) return;
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        // These two ignore the inertia: the angular velocity changes by the value given.
        case ForceMode::Acceleration:
            pending_.angularChange += torque * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularChange += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (Refused(*this, force.IsFinite() && worldPosition.IsFinite(), "force")) return;
    // The lever arm starts at the centre of mass, so a force through it gives no torque. AddForce
    // queues the straight part and the switch below the turning part.
    Vector3 torque = Vector3::Cross(worldPosition - worldCenterOfMass(), force);
    AddForce(force, mode);
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            // Here the torque goes through the inertia, unlike in AddTorque, so the modes that
            // ignore mass are first turned into a real force or impulse by multiplying with it.
            pending_.torque += torque * mass_;
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularImpulse += torque * mass_;
            break;
    }
}

void Rigidbody::ApplyCenterOfMassOffsets() {
    if (!compound_) return;
    int n = compound_->getNumChildShapes();
    for (int i = 0; i < n; ++i) {
        btTransform t;
        if (static_cast<std::size_t>(i) < children_.size()) {
            const Child& c = children_[static_cast<std::size_t>(i)];
            t = bullet::Pose(c.localPosition - centerOfMass_, c.localRotation);
        } else {
            t = bullet::Pose(-centerOfMass_, Quaternion::identity());
        }
        // Only the last update recomputes the compound's bounds, which saves doing it for every
        // child.
        compound_->updateChildTransform(i, t, i == n - 1);
    }
}

void Rigidbody::ApplyMassProperties() {
    if (!body_) return;
    int flags = body_->getCollisionFlags();
    if (isKinematic_) {
        // Bullet marks a body of mass 0 as static, so the flags are written after this call, not
        // before.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        body_->setCollisionFlags(flags);
        body_->setLinearFactor(btVector3(1, 1, 1));
    } else {
        body_->setCollisionFlags(
            flags & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        body_->setMassProps(mass_, ToBt(inertiaTensor()));
        // Rotation freezes act about the body's own axes: drop the inverse inertia there.
        btVector3 inv = body_->getInvInertiaDiagLocal();
        if (constraints_ & FreezeRotationX) inv.setX(0);
        if (constraints_ & FreezeRotationY) inv.setY(0);
        if (constraints_ & FreezeRotationZ) inv.setZ(0);
        // Has to follow setMassProps, which rewrites the inverse inertia; a zero here means that
        // torque cannot turn the body about that axis.
        body_->setInvInertiaDiagLocal(inv);
        body_->setLinearFactor(btVector3((constraints_ & FreezePositionX) ? 0 : 1,
                                         (constraints_ & FreezePositionY) ? 0 : 1,
                                         (constraints_ & FreezePositionZ) ? 0 : 1));
    }
    body_->updateInertiaTensor();
    Vector3 g = world_ ? world_->gravity() : Vector3(0, -9.81f, 0);
    // Bullet stores gravity as a force, acceleration times mass, so this must come after the mass
    // is set.
    body_->setGravity(ToBt(useGravity_ && !isKinematic_ ? g : Vector3::zero()));
}

}  // namespace engine
