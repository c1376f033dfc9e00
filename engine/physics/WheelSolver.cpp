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
// Below this rolling speed (m/s) a wheel without drive holds with this share of its load.
constexpr float kRestSpeed = 0.3f;
constexpr float kRestGrip = 0.08f;

struct WheelState {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    Vector3 up, centre, wheelForward;
    // The centre's distance along the body's forward axis from the pivot (for the weight shares).
    float along = 0.0f;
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

// Scratch space kept between steps (the physics runs on the main thread only).
std::vector<WheelState>& Scratch() {
    static thread_local std::vector<WheelState> states;
    return states;
}

}  // namespace

// One body's wheels for one step. Solve() runs the stages in order; each stage works on
// every wheel before the next begins, except where a wheel's result feeds the next wheel
// (the drive impulses and the grip rounds), and the body's predicted motion carries what
// each stage did to the stages after it.
class WheelSolver {
public:
    WheelSolver(PhysicsWorld& world, Rigidbody& rb, const std::vector<WheelCollider*>& wheels, float dt)
        : world_(world),
          rb_(rb),
          body_(*rb.bulletBody()),
          wheels_(wheels),
          dt_(dt),
          gravity_(rb.useGravity() ? world.gravity() : Vector3::zero()),
          states_(Scratch()) {}

    void Solve() {
        PredictMotion();
        LocateWheels();
        ShareWeight();
        float g = gravity_.magnitude();
        for (WheelState& s : states_)
            if (ProbeGround(s)) SuspensionForce(s, g);
        for (WheelState& s : states_)
            if (s.grounded) motion_.ApplyImpulse(s.up * (s.suspension * dt_), s.arm);
        for (WheelState& s : states_) {
            if (!s.grounded || s.suspension <= 0.0f || !ContactFrame(s)) continue;
            GripFromLoad(s);
            Drive(s);
        }
        SolveGrip();
        for (WheelState& s : states_) {
            if (s.grounded && !ApplyForces(s)) continue;
            Report(s, s.grounded ? GroundSpin(s) : AirSpin(s));
        }
    }

private:
    void PredictMotion();
    void LocateWheels();
    void ShareWeight();
    bool ProbeGround(WheelState& s);
    void SuspensionForce(WheelState& s, float g);
    float BumpStop(const WheelState& s, float force, float penetration, float massUp) const;
    bool ContactFrame(WheelState& s) const;
    void GripFromLoad(WheelState& s) const;
    void Drive(WheelState& s);
    void SolveGrip();
    float ForwardFriction(WheelState& s);
    float SidewaysFriction(WheelState& s);
    bool ApplyForces(const WheelState& s);
    float GroundSpin(const WheelState& s) const;
    float AirSpin(const WheelState& s) const;
    void Report(const WheelState& s, float spin);

    PhysicsWorld& world_;
    Rigidbody& rb_;
    btRigidBody& body_;
    const std::vector<WheelCollider*>& wheels_;
    float dt_;
    Vector3 gravity_;
    Vector3 com_;
    // The body's motion as the step ends, so far: gravity and the forces added before the
    // wheels, then every wheel impulse as the stages apply it.
    BodyMotion motion_;
    // The body's motion as the step begins.
    BodyMotion current_;
    std::vector<WheelState>& states_;
};

void PhysicsWorld::SimulateWheels(Rigidbody& rb, float dt) {
    if (rb.body_->getInvMass() <= 0.0f) return;
    WheelSolver(*this, rb, rb.wheels_, dt).Solve();
}

// ---- the body ----------------------------------------------------------------------------

void WheelSolver::PredictMotion() {
    motion_.invMass = body_.getInvMass();
    motion_.invInertia = body_.getInvInertiaTensorWorld();
    motion_.linearFactor = FromBt(body_.getLinearFactor());
    com_ = FromBt(body_.getWorldTransform().getOrigin());
    // The motion this step would give without the wheels: gravity and the forces so far.
    motion_.v =
        FromBt(body_.getLinearVelocity()) +
        Vector3::Scale(FromBt(body_.getTotalForce()) * motion_.invMass + gravity_, motion_.linearFactor) *
            dt_;
    motion_.w =
        FromBt(body_.getAngularVelocity()) + FromBt(motion_.invInertia * body_.getTotalTorque()) * dt_;
    current_ = motion_;
    current_.v = FromBt(body_.getLinearVelocity());
    current_.w = FromBt(body_.getAngularVelocity());
}

// Each wheel's up axis, centre and rolling direction (its steer included), in world space.
void WheelSolver::LocateWheels() {
    Vector3 pivot = rb_.position();
    Quaternion invRot = Quaternion::Inverse(rb_.rotation());
    states_.assign(wheels_.size(), WheelState{});
    for (std::size_t i = 0; i < states_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        const Transform& t = w.transform();
        WheelState& s = states_[i];
        s.wheel = &w;
        s.up = t.up();
        s.centre = t.TransformPoint(w.center_);
        s.wheelForward =
            t.rotation() * (Quaternion::AngleAxis(w.steerAngle_, Vector3::up()) * Vector3::forward());
        s.along = (invRot * (s.centre - pivot)).z;
    }
}

// Each wheel's share of the weight, by the lever rule between the front and rear axles.
void WheelSolver::ShareWeight() {
    float zMin = Mathf::Infinity, zMax = Mathf::NegativeInfinity;
    for (const WheelState& s : states_) {
        zMin = Mathf::Min(zMin, s.along);
        zMax = Mathf::Max(zMax, s.along);
    }
    float mass = rb_.mass();
    if (zMax - zMin < 1e-3f) {
        for (auto& s : states_) s.wheel->sprungMass_ = mass / static_cast<float>(states_.size());
        return;
    }
    float frontShare = Mathf::Clamp01((rb_.centerOfMass().z - zMin) / (zMax - zMin));
    float mid = (zMin + zMax) * 0.5f;
    int front = 0, rear = 0;
    for (const WheelState& s : states_) (s.along > mid ? front : rear)++;
    for (WheelState& s : states_) {
        bool isFront = s.along > mid;
        float share =
            isFront ? frontShare / static_cast<float>(front) : (1.0f - frontShare) / static_cast<float>(rear);
        s.wheel->sprungMass_ = mass * share;
    }
}

// ---- suspension --------------------------------------------------------------------------

// One ray from the wheel's centre down its travel and radius, seeing what the wheel's layer
// collides with, never its own body or triggers.
bool WheelSolver::ProbeGround(WheelState& s) {
    WheelCollider& w = *s.wheel;
    float reach = w.suspensionDistance_ + w.radius_;
    RaycastHit hit;
    s.grounded = world_.Raycast(s.centre, -s.up, hit, reach, world_.WheelLayerMask(w.gameObject().layer()),
                                QueryTriggerInteraction::Ignore, &rb_);
    if (!s.grounded) return false;
    s.point = hit.point;
    s.normal = hit.normal;
    s.ground = hit.collider;
    s.hitDistance = hit.distance;
    return true;
}

// The force along the wheel's up axis: the preload, the implicitly integrated spring and
// damper, and the bump stop when the travel is used up.
void WheelSolver::SuspensionForce(WheelState& s, float g) {
    WheelCollider& w = *s.wheel;
    float travel = s.hitDistance - w.radius_;
    float susp = w.suspensionDistance_;
    float compression = Mathf::Clamp(susp - travel, 0.0f, susp);
    float penetration = Mathf::Max(0.0f, -travel);
    Vector3 restBase = s.centre - s.up * (susp * (1.0f - w.spring_.targetPosition) + w.radius_);
    s.arm = restBase + s.up * w.forceAppPointDistance_ - com_;
    float massUp = motion_.EffectiveMass(s.up, s.arm);
    if (massUp <= 0.0f) return;
    float k = w.spring_.spring, c = w.spring_.damper;
    // The preload carries the wheel's share of the weight at the target position; the
    // spring and damper act on the departure x from there (x > 0 compressed beyond it):
    //     F = preload + k x - c u
    // with u the wheel point's speed along up as the step begins (u > 0 extends, so
    // dx/dt = -u) and m = massUp, the mass the body shows at the wheel along up.
    //
    // Why not use x and u as they are: Bullet moves the body by the new velocity
    // (semi-implicit Euler), and a force taken from the step's start keeps that stable
    // only while (k dt^2 + 2 c dt) / m < 4. The default 35000 N/m and 4500 N·s/m at a
    // 0.02 s step already break it below about 48 kg at the wheel: the wheel then
    // overshoots further every step. So the spring and damper are integrated implicitly
    // (backward Euler): they act with x' and u' as the step ends, the preload only
    // balancing the weight:
    //     u' = u + (F - preload) dt / m
    //     x' = x - u' dt
    //     F - preload = k x' - c u' = k x - (k dt + c) u'
    //                 = k x - (k dt + c) u - (k dt + c) (F - preload) dt / m
    // Gathering F - preload on the left:
    //     (F - preload) (1 + (k dt^2 + c dt) / m) = k x - (k dt + c) u
    //     F = preload + (k x - (k dt + c) u) / (1 + (k dt^2 + c dt) / m)
    // which is the line below. It is stable for every k, c >= 0 and every step: for the
    // spring alone one step scales the motion's amplitude by 1 / sqrt(1 + k dt^2 / m) < 1,
    // and the damper only takes more energy out. As k grows the spring's part tends to
    // m (x / dt^2 - u / dt), the force that brings the wheel point to the target in one
    // step and no further.
    float uNow = Vector3::Dot(current_.PointVelocity(s.arm), s.up);
    float preload = w.sprungMass_ * g;
    float excess = compression - w.spring_.targetPosition * susp;
    float force = preload + (k * excess - (k * dt_ + c) * uNow) / (1.0f + (k * dt_ * dt_ + c * dt_) / massUp);
    if (penetration > 0.0f || compression >= susp) force = BumpStop(s, force, penetration, massUp);
    s.suspension = Mathf::Max(0.0f, force);
}

// Bottomed out: never let the wheel point keep sinking, and lift it back out of the ground
// by a part of the penetration each step.
float WheelSolver::BumpStop(const WheelState& s, float force, float penetration, float massUp) const {
    float uAfter = Vector3::Dot(motion_.PointVelocity(s.arm), s.up) + force * dt_ / massUp;
    float wanted = kBumpStopBias * penetration / dt_;
    if (uAfter < wanted) force += (wanted - uAfter) * massUp / dt_;
    return force;
}

// ---- grip --------------------------------------------------------------------------------

// The rolling and sideways directions on the ground; false when the wheel faces straight
// into the ground and has neither.
bool WheelSolver::ContactFrame(WheelState& s) const {
    Vector3 f = s.wheelForward - s.normal * Vector3::Dot(s.wheelForward, s.normal);
    if (f.sqrMagnitude() < 1e-8f) return false;
    s.forward = f.normalized();
    s.side = Vector3::Cross(s.normal, s.forward).normalized();
    return true;
}

// The tyre's grip limits from its load (the suspension force): sideways from the friction
// curve at the sideways slip, forward at the curve's extremum, and the brake's own limit.
void WheelSolver::GripFromLoad(WheelState& s) const {
    const WheelCollider& w = *s.wheel;
    Vector3 vp = motion_.PointVelocity(s.arm);
    s.longSpeed = Vector3::Dot(vp, s.forward);
    s.sideSpeed = Vector3::Dot(vp, s.side);
    float sideSlip = std::fabs(s.sideSpeed) / Mathf::Max(std::fabs(s.longSpeed), 1.0f);
    const WheelFrictionCurve& sc = w.sidewaysFriction_;
    float sideCoef = sideSlip <= sc.extremumSlip ? sc.extremumValue : sc.Evaluate(sideSlip);
    s.sideLimit = sideCoef * sc.stiffness * s.suspension;
    s.forwardLimit = w.forwardFriction_.extremumValue * w.forwardFriction_.stiffness * s.suspension;
    s.brakeLimit = w.brakeTorque_ / w.radius_;
    // A free wheel that barely rolls holds like a tyre at rest: without it, a body whose
    // suspension leans a little creeps along level ground without end.
    if (w.motorTorque_ == 0.0f && std::fabs(s.longSpeed) < kRestSpeed)
        s.brakeLimit = Mathf::Max(s.brakeLimit, kRestGrip * s.suspension);
    s.massForward = motion_.EffectiveMass(s.forward, s.arm);
    s.massSide = motion_.EffectiveMass(s.side, s.arm);
    s.friction = true;
}

// The motor's push along the rolling direction, no more than the forward grip.
void WheelSolver::Drive(WheelState& s) {
    const WheelCollider& w = *s.wheel;
    float motorForce = Mathf::Clamp(w.motorTorque_ / w.radius_, -s.forwardLimit, s.forwardLimit);
    s.motorImpulse = motorForce * dt_;
    motion_.ApplyImpulse(s.forward * s.motorImpulse, s.arm);
}

// Brake and sideways grip: bounded impulses, solved a few rounds over all wheels so
// that wheels sharing a body do not overshoot each other.
void WheelSolver::SolveGrip() {
    for (int iter = 0; iter < kFrictionIterations; ++iter) {
        float largest = 0.0f;
        for (WheelState& s : states_) {
            if (!s.friction) continue;
            if (s.brakeLimit > 0.0f) largest = Mathf::Max(largest, ForwardFriction(s));
            largest = Mathf::Max(largest, SidewaysFriction(s));
        }
        if (largest < kConverged) break;
    }
}

// One round of the brake: the impulse that stops the wheel point rolling, within the brake's
// limit and within what the forward grip leaves beside the motor. Returns the change.
float WheelSolver::ForwardFriction(WheelState& s) {
    float lambda = -s.massForward * Vector3::Dot(motion_.PointVelocity(s.arm), s.forward);
    float lo = Mathf::Max(-s.brakeLimit * dt_, -s.forwardLimit * dt_ - s.motorImpulse);
    float hi = Mathf::Min(s.brakeLimit * dt_, s.forwardLimit * dt_ - s.motorImpulse);
    if (lo > hi) lo = hi = 0.0f;
    float old = s.brakeAccum;
    s.brakeAccum = Mathf::Clamp(old + lambda, lo, hi);
    motion_.ApplyImpulse(s.forward * (s.brakeAccum - old), s.arm);
    return std::fabs(s.brakeAccum - old);
}

// One round of sideways grip: the impulse that stops the wheel point sliding sideways,
// within the sideways limit. Returns the change.
float WheelSolver::SidewaysFriction(WheelState& s) {
    float lambda = -s.massSide * Vector3::Dot(motion_.PointVelocity(s.arm), s.side);
    float old = s.sideAccum;
    s.sideAccum = Mathf::Clamp(old + lambda, -s.sideLimit * dt_, s.sideLimit * dt_);
    motion_.ApplyImpulse(s.side * (s.sideAccum - old), s.arm);
    return std::fabs(s.sideAccum - old);
}

// ---- results -----------------------------------------------------------------------------

// The wheel's suspension, drive, brake and grip onto the Bullet body as one force over the
// step; false (and nothing applied) when it is not finite.
bool WheelSolver::ApplyForces(const WheelState& s) {
    Vector3 force = s.up * s.suspension;
    if (s.friction)
        force += s.forward * ((s.motorImpulse + s.brakeAccum) / dt_) + s.side * (s.sideAccum / dt_);
    if (!force.IsFinite() || !s.arm.IsFinite()) {
        Debug::LogError("Wheel collider '" + s.wheel->gameObject().name() +
                        "' computed a non-finite force; skipped");
        return false;
    }
    body_.applyForce(ToBt(force), ToBt(s.arm));
    return true;
}

// On the ground the wheel rolls with the ground, unless the brake has locked it.
float WheelSolver::GroundSpin(const WheelState& s) const {
    const WheelCollider& w = *s.wheel;
    float rolled = s.friction ? Vector3::Dot(motion_.PointVelocity(s.arm), s.forward) : 0.0f;
    bool locked = s.friction && s.brakeLimit > 0.0f && s.forwardLimit > 0.0f &&
                  std::fabs(s.motorImpulse + s.brakeAccum) >= s.forwardLimit * dt_ * 0.999f &&
                  std::fabs(rolled) > 0.05f;
    return locked ? 0.0f : rolled / w.radius_;
}

// In the air the wheel spins up from the motor and down from brake and bearings.
float WheelSolver::AirSpin(const WheelState& s) const {
    const WheelCollider& w = *s.wheel;
    float inertia = 0.5f * w.mass_ * w.radius_ * w.radius_;
    float spin = w.rpm_ * (2.0f * Mathf::PI) / 60.0f;
    spin += w.motorTorque_ / inertia * dt_;
    return Mathf::MoveTowards(spin, 0.0f, (w.brakeTorque_ + w.dampingRate_) / inertia * dt_);
}

// What the wheel reports until the next step: its ground hit, travel, spin (rad/s) and pose.
void WheelSolver::Report(const WheelState& s, float spin) {
    WheelCollider& w = *s.wheel;
    if (s.grounded) {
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
        w.hit_ = {};
        w.travel_ = w.suspensionDistance_;
    }
    w.grounded_ = s.grounded;
    w.rpm_ = spin * 60.0f / (2.0f * Mathf::PI);
    w.spinAngle_ = Mathf::Repeat(w.spinAngle_ + spin * dt_ * Mathf::Rad2Deg, 360.0f);
}

}  // namespace engine
