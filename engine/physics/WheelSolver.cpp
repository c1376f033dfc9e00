// The wheels of one body, each step: suspension rays and forces, then drive, brake and
// sideways grip solved together as bounded impulses over the body's predicted motion.
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

constexpr int kFrictionIterations = 10;
// Impulse change (N·s) below which the grip solve has settled.
constexpr float kConverged = 1e-5f;
// Positional correction for a bottomed-out wheel, per step.
constexpr float kBumpStopBias = 0.2f;

struct WheelState {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    Vector3 up, centre, wheelForward;
    Vector3 point, normal, forward, side, arm;
    Collider* ground = nullptr;
    float hitDistance = 0.0f;
    float suspension = 0.0f;
    float motorImpulse = 0.0f;
    float brakeLimit = 0.0f;
    float forwardLimit = 0.0f;
    float sideLimit = 0.0f;
    float massForward = 0.0f, massSide = 0.0f;
    float brakeAccum = 0.0f, sideAccum = 0.0f;
    float longSpeed = 0.0f, sideSpeed = 0.0f;
    bool friction = false;
};

struct BodyMotion {
    float invMass;
    btMatrix3x3 invInertia;
    Vector3 linearFactor;
    Vector3 v, w;

    Vector3 PointVelocity(Vector3 arm) const { return v + Vector3::Cross(w, arm); }
    void ApplyImpulse(Vector3 impulse, Vector3 arm) {
        v += Vector3::Scale(impulse * invMass, linearFactor);
        w += FromBt(invInertia * ToBt(Vector3::Cross(arm, Vector3::Scale(impulse, linearFactor))));
    }
    // The mass the body shows to an impulse along `dir` at `arm`.
    float EffectiveMass(Vector3 dir, Vector3 arm) const {
        Vector3 ra = Vector3::Cross(arm, dir);
        Vector3 angular = Vector3::Cross(FromBt(invInertia * ToBt(ra)), arm);
        float k = invMass * Vector3::Dot(Vector3::Scale(dir, linearFactor), dir) + Vector3::Dot(dir, angular);
        return k > 1e-9f ? 1.0f / k : 0.0f;
    }
};

}  // namespace

void PhysicsWorld::SimulateWheels(Rigidbody& rb, float dt) {
    btRigidBody& body = *rb.body_;
    if (body.getInvMass() <= 0.0f) return;
    BodyMotion motion;
    motion.invMass = body.getInvMass();
    motion.invInertia = body.getInvInertiaTensorWorld();
    motion.linearFactor = FromBt(body.getLinearFactor());
    Vector3 gravity = rb.useGravity() ? gravity_ : Vector3::zero();
    Vector3 com = FromBt(body.getWorldTransform().getOrigin());
    // The motion this step would give without the wheels: gravity and the forces so far.
    motion.v =
        FromBt(body.getLinearVelocity()) +
        Vector3::Scale(FromBt(body.getTotalForce()) * motion.invMass + gravity, motion.linearFactor) * dt;
    motion.w = FromBt(body.getAngularVelocity()) + FromBt(motion.invInertia * body.getTotalTorque()) * dt;
    BodyMotion current = motion;
    current.v = FromBt(body.getLinearVelocity());
    current.w = FromBt(body.getAngularVelocity());

    // Each wheel's share of the weight, by the lever rule between the front and rear axles.
    Vector3 pivot = rb.position();
    Quaternion invRot = Quaternion::Inverse(rb.rotation());
    // Scratch space kept between steps (the physics runs on the main thread only).
    static thread_local std::vector<WheelState> states;
    static thread_local std::vector<float> zs;
    states.assign(rb.wheels_.size(), WheelState{});
    zs.assign(states.size(), 0.0f);
    float zMin = Mathf::Infinity, zMax = Mathf::NegativeInfinity;
    for (std::size_t i = 0; i < states.size(); ++i) {
        WheelCollider& w = *rb.wheels_[i];
        const Transform& t = w.transform();
        states[i].wheel = &w;
        states[i].up = t.up();
        states[i].centre = t.TransformPoint(w.center_);
        states[i].wheelForward =
            t.rotation() * (Quaternion::AngleAxis(w.steerAngle_, Vector3::up()) * Vector3::forward());
        zs[i] = (invRot * (states[i].centre - pivot)).z;
        zMin = Mathf::Min(zMin, zs[i]);
        zMax = Mathf::Max(zMax, zs[i]);
    }
    float mass = rb.mass();
    if (zMax - zMin < 1e-3f) {
        for (auto& s : states) s.wheel->sprungMass_ = mass / static_cast<float>(states.size());
    } else {
        float frontShare = Mathf::Clamp01((rb.centerOfMass_.z - zMin) / (zMax - zMin));
        float mid = (zMin + zMax) * 0.5f;
        int front = 0, rear = 0;
        for (float z : zs) (z > mid ? front : rear)++;
        for (std::size_t i = 0; i < states.size(); ++i) {
            bool isFront = zs[i] > mid;
            float share = isFront ? frontShare / static_cast<float>(front)
                                  : (1.0f - frontShare) / static_cast<float>(rear);
            states[i].wheel->sprungMass_ = mass * share;
        }
    }

    // Suspension: one ray per wheel, then an implicitly integrated spring and damper.
    float g = gravity.magnitude();
    for (WheelState& s : states) {
        WheelCollider& w = *s.wheel;
        float reach = w.suspensionDistance_ + w.radius_;
        RaycastHit hit;
        s.grounded = Raycast(s.centre, -s.up, hit, reach, WheelLayerMask(w.gameObject().layer()),
                             QueryTriggerInteraction::Ignore, &rb);
        if (!s.grounded) continue;
        s.point = hit.point;
        s.normal = hit.normal;
        s.ground = hit.collider;
        s.hitDistance = hit.distance;
        float travel = hit.distance - w.radius_;
        float susp = w.suspensionDistance_;
        float compression = Mathf::Clamp(susp - travel, 0.0f, susp);
        float penetration = Mathf::Max(0.0f, -travel);
        Vector3 restBase = s.centre - s.up * (susp * (1.0f - w.spring_.targetPosition) + w.radius_);
        s.arm = restBase + s.up * w.forceAppPointDistance_ - com;
        float massUp = motion.EffectiveMass(s.up, s.arm);
        if (massUp <= 0.0f) continue;
        float k = w.spring_.spring, c = w.spring_.damper;
        // The preload carries the wheel's share of the weight at the target position; the
        // spring and damper act on the departure from there, integrated implicitly
        // (backward Euler against the body's mass at the wheel) so stiff springs stay stable.
        float uNow = Vector3::Dot(current.PointVelocity(s.arm), s.up);
        float preload = w.sprungMass_ * g;
        float excess = compression - w.spring_.targetPosition * susp;
        float force = preload + (k * excess - (k * dt + c) * uNow) / (1.0f + (k * dt * dt + c * dt) / massUp);
        if (penetration > 0.0f || compression >= susp) {
            // Bottomed out: never let the wheel point keep sinking.
            float uAfter = Vector3::Dot(motion.PointVelocity(s.arm), s.up) + force * dt / massUp;
            float wanted = kBumpStopBias * penetration / dt;
            if (uAfter < wanted) force += (wanted - uAfter) * massUp / dt;
        }
        s.suspension = Mathf::Max(0.0f, force);
    }
    for (WheelState& s : states)
        if (s.grounded) motion.ApplyImpulse(s.up * (s.suspension * dt), s.arm);

    // Grip limits from the load, then the motor.
    for (WheelState& s : states) {
        if (!s.grounded || s.suspension <= 0.0f) continue;
        WheelCollider& w = *s.wheel;
        Vector3 f = s.wheelForward - s.normal * Vector3::Dot(s.wheelForward, s.normal);
        if (f.sqrMagnitude() < 1e-8f) continue;
        s.forward = f.normalized();
        s.side = Vector3::Cross(s.normal, s.forward).normalized();
        Vector3 vp = motion.PointVelocity(s.arm);
        s.longSpeed = Vector3::Dot(vp, s.forward);
        s.sideSpeed = Vector3::Dot(vp, s.side);
        float sideSlip = std::fabs(s.sideSpeed) / Mathf::Max(std::fabs(s.longSpeed), 1.0f);
        const WheelFrictionCurve& sc = w.sidewaysFriction_;
        float sideCoef = sideSlip <= sc.extremumSlip ? sc.extremumValue : sc.Evaluate(sideSlip);
        s.sideLimit = sideCoef * sc.stiffness * s.suspension;
        s.forwardLimit = w.forwardFriction_.extremumValue * w.forwardFriction_.stiffness * s.suspension;
        s.brakeLimit = w.brakeTorque_ / w.radius_;
        float motorForce = Mathf::Clamp(w.motorTorque_ / w.radius_, -s.forwardLimit, s.forwardLimit);
        s.motorImpulse = motorForce * dt;
        s.massForward = motion.EffectiveMass(s.forward, s.arm);
        s.massSide = motion.EffectiveMass(s.side, s.arm);
        s.friction = true;
        motion.ApplyImpulse(s.forward * s.motorImpulse, s.arm);
    }
    // Brake and sideways grip: bounded impulses, solved a few rounds over all wheels so
    // that wheels sharing a body do not overshoot each other.
    for (int iter = 0; iter < kFrictionIterations; ++iter) {
        float largest = 0.0f;
        for (WheelState& s : states) {
            if (!s.friction) continue;
            if (s.brakeLimit > 0.0f) {
                float lambda = -s.massForward * Vector3::Dot(motion.PointVelocity(s.arm), s.forward);
                float lo = Mathf::Max(-s.brakeLimit * dt, -s.forwardLimit * dt - s.motorImpulse);
                float hi = Mathf::Min(s.brakeLimit * dt, s.forwardLimit * dt - s.motorImpulse);
                if (lo > hi) lo = hi = 0.0f;
                float old = s.brakeAccum;
                s.brakeAccum = Mathf::Clamp(old + lambda, lo, hi);
                motion.ApplyImpulse(s.forward * (s.brakeAccum - old), s.arm);
                largest = Mathf::Max(largest, std::fabs(s.brakeAccum - old));
            }
            float lambda = -s.massSide * Vector3::Dot(motion.PointVelocity(s.arm), s.side);
            float old = s.sideAccum;
            s.sideAccum = Mathf::Clamp(old + lambda, -s.sideLimit * dt, s.sideLimit * dt);
            motion.ApplyImpulse(s.side * (s.sideAccum - old), s.arm);
            largest = Mathf::Max(largest, std::fabs(s.sideAccum - old));
        }
        if (largest < kConverged) break;
    }

    for (WheelState& s : states) {
        WheelCollider& w = *s.wheel;
        float inertia = 0.5f * w.mass_ * w.radius_ * w.radius_;
        float spin = w.rpm_ * (2.0f * Mathf::PI) / 60.0f;
        if (s.grounded) {
            Vector3 force = s.up * s.suspension;
            if (s.friction)
                force += s.forward * ((s.motorImpulse + s.brakeAccum) / dt) + s.side * (s.sideAccum / dt);
            if (!force.IsFinite() || !s.arm.IsFinite()) {
                Debug::LogError("Wheel collider '" + w.gameObject().name() +
                                "' computed a non-finite force; skipped");
                continue;
            }
            body.applyForce(ToBt(force), ToBt(s.arm));
            float rolled = s.friction ? Vector3::Dot(motion.PointVelocity(s.arm), s.forward) : 0.0f;
            bool locked = s.friction && s.brakeLimit > 0.0f && s.forwardLimit > 0.0f &&
                          std::fabs(s.motorImpulse + s.brakeAccum) >= s.forwardLimit * dt * 0.999f &&
                          std::fabs(rolled) > 0.05f;
            spin = locked ? 0.0f : rolled / w.radius_;
            w.hit_.point = s.point;
            w.hit_.normal = s.normal;
            w.hit_.forwardDir = s.forward;
            w.hit_.sidewaysDir = s.side;
            w.hit_.force = s.suspension;
            w.hit_.forwardSlip = (spin * w.radius_ - s.longSpeed) / Mathf::Max(std::fabs(s.longSpeed), 1.0f);
            w.hit_.sidewaysSlip = s.sideSpeed / Mathf::Max(std::fabs(s.longSpeed), 1.0f);
            w.hit_.collider = s.ground;
            w.travel_ = Mathf::Clamp(s.hitDistance - w.radius_, 0.0f, w.suspensionDistance_);
        } else {
            // In the air the wheel spins up from the motor and down from brake and bearings.
            spin += w.motorTorque_ / inertia * dt;
            spin = Mathf::MoveTowards(spin, 0.0f, (w.brakeTorque_ + w.dampingRate_) / inertia * dt);
            w.hit_ = {};
            w.travel_ = w.suspensionDistance_;
        }
        w.grounded_ = s.grounded;
        w.rpm_ = spin * 60.0f / (2.0f * Mathf::PI);
        w.spinAngle_ = Mathf::Repeat(w.spinAngle_ + spin * dt * Mathf::Rad2Deg, 360.0f);
    }
}

}  // namespace engine
