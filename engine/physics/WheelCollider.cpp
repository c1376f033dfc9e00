/*
 * Holds a wheel's settings and hands out its results; the forces are worked out in WheelSolver.
 * The setters check a value and store it, and the solver reads the stored fields when it next
 * steps the body. After each step the solver writes back contact, travel and spin, which
 * GetGroundHit and GetWorldPose turn into answers. Bad input is met in two ways: radius,
 * suspension distance and mass throw, while the other setters log an error and keep the previous
 * value.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletInternal.h"

namespace engine {

namespace {

void RequirePositive(float value, const char* what) {
    if (!(std::isfinite(value) && value > 0.0f))
        throw std::invalid_argument(std::string("A wheel collider's ") + what +
                                    " must be a finite number above 0");
}

bool FiniteCurve(const WheelFrictionCurve& c) {
    return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) &&
           std::isfinite(c.asymptoteSlip) && std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffness);
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    slip = std::fabs(slip);
    // Without a rising part the division by extremumSlip below must not be reached.
    if (extremumSlip <= 0.0f) return slip <= 0.0f ? 0.0f : asymptoteValue;
    if (slip <= extremumSlip) {
        // Rises from 0 and flattens into the extremum.
        float t = slip / extremumSlip;
        return extremumValue * t * (2.0f - t);
    }
    // The second test also covers an asymptote at or before the extremum, which keeps the next
    // divisor above 0.
    if (slip >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    // Smoothstep: the slope is 0 at both ends, so the fall joins the peak and the flat part
    // without a kink.
    t = t * t * (3.0f - 2.0f * t);
    return extremumValue + (asymptoteValue - extremumValue) * t;
}

// A wheel is a ray, not a shape.
std::unique_ptr<btCollisionShape> WheelCollider::CreateShape(Vector3, Vector3& centre) const {
    centre = Vector3::zero();
    return nullptr;
}

// True means refused and logged, so the caller must return before storing. Setters that test
// several numbers at once pass NAN to get the log entry.
bool WheelCollider::Refuse(float value, const char* what) const {
    if (std::isfinite(value)) return false;
    Debug::LogError(std::string("Refused a non-finite ") + what + " on wheel collider '" +
                    gameObject().name() + "'");
    return true;
}

void WheelCollider::SetCenter(Vector3 center) {
    if (!center.IsFinite()) {
        Refuse(NAN, "centre");
        return;
    }
    center_ = center;
}

void WheelCollider::SetRadius(float radius) {
    RequirePositive(radius, "radius");
    radius_ = radius;
}

void WheelCollider::SetSuspensionDistance(float distance) {
    RequirePositive(distance, "suspension distance");
    suspensionDistance_ = distance;
}

void WheelCollider::SetSuspensionSpring(JointSpring spring) {
    // One bad field refuses the whole spring, and only the first is logged.
    if (Refuse(spring.spring, "spring") || Refuse(spring.damper, "damper") ||
        Refuse(spring.targetPosition, "target position"))
        return;
    // Non-negative spring and damper keep the divisor of the solver's implicit step at 1 or more.
    spring.spring = Mathf::Max(0.0f, spring.spring);
    spring.damper = Mathf::Max(0.0f, spring.damper);
    spring.targetPosition = Mathf::Clamp01(spring.targetPosition);
    spring_ = spring;
}

void WheelCollider::SetForceAppPointDistance(float distance) {
    if (Refuse(distance, "force application point distance")) return;
    forceAppPointDistance_ = distance;
}

void WheelCollider::SetMass(float mass) {
    RequirePositive(mass, "mass");
    mass_ = mass;
}

void WheelCollider::SetWheelDampingRate(float rate) {
    if (Refuse(rate, "damping rate")) return;
    dampingRate_ = Mathf::Max(0.0f, rate);
}

void WheelCollider::SetMotorTorque(float torque) {
    if (Refuse(torque, "motor torque")) return;
    motorTorque_ = torque;
}

void WheelCollider::SetBrakeTorque(float torque) {
    if (Refuse(torque, "brake torque")) return;
    brakeTorque_ = Mathf::Max(0.0f, torque);
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (Refuse(degrees, "steer angle")) return;
    steerAngle_ = degrees;
}

void WheelCollider::SetForwardFriction(WheelFrictionCurve curve) {
    if (!FiniteCurve(curve)) {
        Refuse(NAN, "forward friction");
        return;
    }
    curve.stiffness = Mathf::Max(0.0f, curve.stiffness);
    forwardFriction_ = curve;
}

void WheelCollider::SetSidewaysFriction(WheelFrictionCurve curve) {
    if (!FiniteCurve(curve)) {
        Refuse(NAN, "sideways friction");
        return;
    }
    curve.stiffness = Mathf::Max(0.0f, curve.stiffness);
    sidewaysFriction_ = curve;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // When airborne, the caller's hit is left untouched.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    Vector3 up = t.up();
    // Before the first step travel_ is negative, so the wheel is shown fully extended.
    float travel = travel_ >= 0.0f ? travel_ : suspensionDistance_;
    position = t.TransformPoint(center_) - up * travel;
    // Applied right to left: spin about the axle, then steer, then the object's rotation.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

}  // namespace engine
