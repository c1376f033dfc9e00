/*
 * Turns one bike's input record into forces on its rigid body, one physics step at a time. Start
 * checks the references and measures the bike, and until it succeeds FixedUpdate does nothing. The
 * step is a sequence in which later writes win: tuning values first, then drive, front-brake
 * shift, pose lock, rear brake or release, steering, mass shifts, coasting and restart. Its
 * branches share the CoM marker, the two grip gains and tmpMassShift, so moving a block changes
 * which value the wheels and the body end up with.
 */
#include "game/ride/bike/bicycle_code.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/RideMath.h"
#include "game/ride/bike/TemplateCheck.h"

using engine::Vector3;
using engine::WheelCollider;

namespace {

constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The one-step rear spring of the wheelie.
constexpr float kWheelieSpring = 200000.0f;

void Paint(const engine::Handle<engine::Renderer>& renderer, engine::Color color) {
    if (engine::Renderer* r = renderer.Get())
        if (auto material = r->material()) material->SetColor(color);
}

// Works on a copy of the joint spring, so the damper survives the write. An equal value returns
// early and leaves the collider untouched.
void SetSpring(WheelCollider& wheel, float spring) {
    engine::JointSpring s = wheel.suspensionSpring();
    if (s.spring == spring) return;
    s.spring = spring;
    wheel.SetSuspensionSpring(s);
}

void SetDamper(WheelCollider& wheel, float damper) {
    engine::JointSpring s = wheel.suspensionSpring();
    if (s.damper == damper) return;
    s.damper = damper;
    wheel.SetSuspensionSpring(s);
}

void SetSidewaysStiffness(WheelCollider& wheel, float stiffness) {
    engine::WheelFrictionCurve curve = wheel.sidewaysFriction();
    curve.stiffness = stiffness;
    wheel.SetSidewaysFriction(curve);
}

}  // namespace

// The pose kept here is the one a full restart returns to. Freezing rotation about Z leaves roll
// out of the physics solver's hands, so a sideways force cannot tip the bike over.
void bicycle_code::Awake() {
    startPosition = transform().position();
    startRotation = transform().rotation();
    if (engine::Rigidbody* body = rigid.Get()) body->SetConstraints(engine::FreezeRotationZ);
}

// Measures the bike once its references are known to exist. ready_ is set last, so a bike that
// failed the check never steps, even if something enables the component again.
void bicycle_code::Start() {
    ride::TemplateCheck check(*this, "bicycle_code");
    check.Require(rigid, "rigid");
    check.Require(coll_frontWheel, "coll_frontWheel");
    check.Require(coll_rearWheel, "coll_rearWheel");
    check.Require(CoM, "CoM");
    check.Require(frontWheelGroundPos, "frontWheelGroundPos");
    check.Require(bikeRot, "bikeRot");
    check.Require(bikePedalsAnimRot, "bikePedalsAnimRot");
    check.Require(steeringWheel, "steeringWheel");
    check.Require(suspensionFront_down, "suspensionFront_down");
    check.Require(meshFrontWheel, "meshFrontWheel");
    check.Require(meshRearWheel, "meshRearWheel");
    check.Require(playerController, "playerController");
    check.Require(playerInput, "playerInput");
    if (!check.ok()) return;

    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    rearPend = static_cast<bool>(rearPendulumn);
    // Read before the first step, because each step overwrites the collider's value with one
    // derived from this.
    frontWheelAPD = front.forceAppPointDistance();
    ApplyCoM();
    meshFrontWheelRend = meshFrontWheel->GetComponent<engine::Renderer>();
    meshRearWheelRend = meshRearWheel->GetComponent<engine::Renderer>();
    Paint(meshFrontWheelRend, kBlack);
    Paint(meshRearWheelRend, kBlack);
    rigid->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // Wheelbase along the bike's local z. The wheelie's centre of mass is computed from it.
    baseDistance = front.transform().localPosition().z - rear.transform().localPosition().z;
    engine::Transform& rearMesh = meshRearWheel->transform();
    Vector3 m = rearMesh.localPosition();
    m.y -= rear.suspensionDistance() / 4.0f;
    rearMesh.SetLocalPosition(m);
    Vector3 c = rear.transform().localPosition();
    // Brings the rear collider's height 5% closer to zero: 0.40 becomes 0.40 - 0.02 = 0.38.
    c.y = c.y + c.y / -20.0f;
    rear.transform().SetLocalPosition(c);
    ready_ = true;
}

// Copies the record so that the whole step works on one set of finite values; a NaN or infinity
// let through would spread into torques and the centre of mass. The warning is given once per
// component, however many steps hold a bad value.
bicycle_code::StepInput bicycle_code::ReadInput(const PlayerInput& in) {
    bool bad = false;
    auto finite = [&bad](float v) {
        if (std::isfinite(v)) return v;
        bad = true;
        return 0.0f;
    };
    StepInput s;
    s.vertical = finite(in.Vertical);
    s.horizontal = finite(in.Horizontal);
    s.verticalMassShift = finite(in.VerticalMassShift);
    s.horizontalMassShift = finite(in.HorizontalMassShift);
    s.rearBrake = in.rearBrakeOn;
    if (bad && !warnedInput_) {
        warnedInput_ = true;
        engine::Debug::LogWarning("[bicycle_code] '" + gameObject().name() +
                                  "': an input value is not a number; it reads 0 for that step");
    }
    return s;
}

Vector3 bicycle_code::com() const { return CoM->localPosition(); }
void bicycle_code::SetCoM(Vector3 local) { CoM->SetLocalPosition(local); }
void bicycle_code::ApplyCoM() { rigid->SetCenterOfMass(CoM->localPosition()); }

// Needs at least three crash angles, as the third is the one used; with fewer the pose stays as it
// is.
void bicycle_code::OnCrashed() {
    if (crashAngles.size() < 3) return;
    Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({crashAngles[2] + 10.0f, e.y, e.z});
}

// Runs the whole step in a fixed order. The first part uses the hub speed left by the previous
// step, and everything after the speed write uses the new one.
void bicycle_code::FixedUpdate() {
    if (!ready_) return;
    engine::Rigidbody& body = *rigid;
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    PlayerController& hub = *playerController;
    PlayerInput& record = *playerInput;
    // A restart moves the bike: a pose pinned before it must not pull the bike back.
    if (record.restartBike) {
        // Zero is the mark for "no pose held", so this disarms the lock.
        playerLockPos = Vector3::zero();
        playerLockSetFlag = false;
    }
    const StepInput in = ReadInput(record);
    const PlayerGlobalParametersSO& global = *PlayerParameters::GetGlobalConfig();
    const PlayerParametersSO& stats = *PlayerParameters::GetConfig(hub.IsControlling());
    const float dt = engine::Time::fixedDeltaTime();

    // 1-3: springs, dampers, drive power at the last step's speed.
    SetSpring(front, global.frontSpring);
    SetSpring(rear, global.rearSpring);
    // The jump damper comes from the global tuning, the normal one from the tuning chosen by
    // whether this bike is the controlled one.
    float damper = overrideDamper ? global.damperOnJump : stats.damper;
    SetDamper(front, damper);
    SetDamper(rear, damper);
    LegsPower = global.GetAcceleration(hub.PlayerSpeed, hub);

    // 4-7: the visible wheels, swing arm and fork.
    PlaceWheel(front, true);
    PlaceWheel(rear, false);
    engine::Transform& frontMesh = meshFrontWheel->transform();
    engine::Transform& rearMesh = meshRearWheel->transform();
    if (rearPend) {
        if (engine::Transform* arm = rearPendulumn.Get()) {
            Vector3 e = arm->localEulerAngles();
            // One degree of arm per centimetre of wheel travel: a wheel height of 0.03 gives -8
            // degrees, 0.08 gives -3.
            arm->SetLocalEulerAngles({(rearMesh.localPosition().y - 0.03f) * 100.0f - 8.0f, e.y, e.z});
        }
    }
    Vector3 fork = suspensionFront_down->localPosition();
    fork.y = frontMesh.localPosition().y - 0.15f;
    suspensionFront_down->SetLocalPosition(fork);
    Vector3 fm = frontMesh.localPosition();
    // Slides the wheel along z with the fork's height, as a raked fork would: a fork at -0.2 gives
    // 0.2 / -5, a shift of -0.04.
    fm.z = fm.z + (fork.y + 0.4f) / -5.0f;
    frontMesh.SetLocalPosition(fm);
    // Both wheels go back to black before the branches below colour them, so a colour shows this
    // step's branch and not an earlier one.
    Paint(meshFrontWheelRend, kBlack);
    Paint(meshRearWheelRend, kBlack);

    // 8-10: drag, speed, the front force point.
    const float speed = body.velocity().magnitude();
    if (!crashed) {
        // Both drags grow with speed: at 21 m/s the linear drag is 0.1 times airRes and the
        // angular drag 8.05. A crashed bike keeps the last values.
        body.SetDrag(speed / 210.0f * airRes);
        body.SetAngularDrag(speed / 20.0f + 7.0f);
    }
    hub.PlayerSpeed = ride::KmhOneDecimal(speed);
    const float ps = hub.PlayerSpeed;
    // Lowers the force point by 0.001 per km/h, so 50 km/h takes 0.05 off the starting distance.
    // The floor keeps it above zero.
    front.SetForceAppPointDistance(std::fmax(frontWheelAPD + ps / -1000.0f, 0.001f));

    // 11: drive.
    const float v = in.vertical;
    if (!crashed) {
        // Normal pedalling. Above 0.9 the wheelie branch further down runs as well and replaces
        // this torque and centre of mass.
        if (v > 0.0f) {
            front.SetBrakeTorque(0.0f);
            rear.SetMotorTorque(LegsPower);
            Paint(meshRearWheelRend, kGreen);
            SetCoM({com().x, normalCoM, tmpMassShift});
            ApplyCoM();
        }
        if (v < 0.0f) {
            // Forward drive that grows with speed: only a steering loss above 1 or a
            // recording reaches this range, and the front-brake shift below cancels it
            // while the front wheel is down.
            rear.SetMotorTorque(v * LegsPower * 0.5f + ps * 50.0f);
            Paint(meshRearWheelRend, kGreen);
            SetCoM({com().x, normalCoM, tmpMassShift});
            ApplyCoM();
        }
        if (v > 0.9f) {
            front.SetBrakeTorque(0.0f);
            rear.SetMotorTorque(LegsPower * 1.2f);
            Paint(meshRearWheelRend, kGreen);
            body.SetAngularDrag(20.0f);
            Vector3 c = com();
            // Puts the centre of mass far back so that the front lifts: a wheelbase of 1.12 gives
            // -0.8 + 1.38, so z is 0.58 behind tmpMassShift.
            c.z = tmpMassShift - (baseDistance / -1.4f + 1.38f);
            float r = transform().localEulerAngles().z;
            // Euler angles run from 0 to 360, so leaning to either side needs its own test: 9 and
            // 351 degrees both give 0.3. The term stops at 0.5 from 15 degrees on, and is 0
            // between 70 and 290.
            float rollTerm = 0.0f;
            if (r < 70.0f) rollTerm = std::fmin(r / 30.0f, 0.5f);
            if (r > 290.0f) rollTerm = std::fmin((360.0f - r) / 30.0f, 0.5f);
            float s = ps / 3.0f / 100.0f;
            // The roll term is never added to the result; it only decides whether the full 0.5
            // applies. At 60 km/h s is 0.2: a roll of 3 degrees gives a sum of 0.3 and k stays
            // 0.2, while 12 degrees gives 0.6 and k becomes 0.5.
            float k = s + rollTerm > 0.5f ? 0.5f : s;
            // A lower centre of mass at higher speed or lean steadies the wheelie. With a
            // wheelbase of 1.12 and k at 0.2, y is -0.595 - 0.2 = -0.795.
            c.y = -(baseDistance / -2.8f + 0.995f) - k;
            SetCoM(c);
            ApplyCoM();
            // Step 1 of the next step puts the tuning's spring back.
            SetSpring(rear, kWheelieSpring);
        }
    }

    // 12: the front-brake shift.
    if (!crashed && v < 0.0f && !isFrontWheelInAir && ps > 0.0f) {
        rear.SetMotorTorque(0.0f);
        // The v < 0 branch above has already put the marker back to normalCoM and tmpMassShift in
        // this step, so the shift starts from there each time and does not build up over steps.
        Vector3 c = com();
        // A brake power of 500 raises the marker by 0.0025, which the held rear brake takes away
        // again.
        c.y += global.GetBrakePower(ps, hub) / 200000.0f + tmpMassShift / 50.0f -
               (in.rearBrake ? 0.0025f : 0.0f);
        c.z += 0.0025f;
        // The caps bound how far the mass can rise and move forward: y stops at -0.2, and z at 0.4
        // for a mass of 100.
        if (c.y >= -0.2f) c.y = -0.2f;
        float zCap = body.mass() / 500.0f + 0.2f;
        if (c.z >= zCap) c.z = zCap;
        SetCoM(c);
        ApplyCoM();
        Paint(meshFrontWheelRend, kRed);
    }

    // 13: the pose lock, armed while standing still and when the brake is pressed.
    if (speed < 1.0f) {
        // Only the first slow step stores the pose. Storing it on each step would let the bike
        // creep, as the lock would follow it.
        if (playerLockPos == Vector3::zero()) {
            playerLockPos = body.position();
            playerLockRot = body.rotation();
        }
    } else {
        // Moving clears the pose even while the brake is held, so braking to a halt pins the bike
        // where it stopped and not where the brake was pressed.
        playerLockPos = Vector3::zero();
    }
    // Acts once per press: the flag stays set until a step sees the brake released.
    if (in.rearBrake && !playerLockSetFlag) {
        playerLockSetFlag = true;
        playerLockPos = body.position();
        playerLockRot = body.rotation();
    }

    // 14: the rear brake.
    if (in.rearBrake && !crashed) {
        float power = global.GetBrakePower(ps, hub);
        rear.SetBrakeTorque(power * global.rearBrakeMultiplier);
        front.SetBrakeTorque(power * global.frontBrakeMultiplier);
        // The pin works only below 1 m/s; above that the brake torques do the slowing.
        if (speed < 1.0f) {
            body.SetPosition(playerLockPos);
            body.SetRotation(playerLockRot);
        }
        float pitch = transform().localEulerAngles().x;
        // Angles from 180 to 350 are negative pitches beyond 10 degrees. The z shift is then taken
        // back to tmpMassShift before the forward shift below adds to it.
        if (pitch > 180.0f && pitch < 350.0f) SetCoM({com().x, com().y, tmpMassShift});
        // Replaces the speed-based distance set earlier in the step, for as long as the brake is
        // held.
        front.SetForceAppPointDistance(0.25f);
        bool turning = in.horizontal != 0.0f;
        float blend = turning ? global.frictionBlendSpeedInput : global.frictionBlendSpeedNoInput;
        // The share of the gap closed in this step: a blend speed of 5 with a 0.02 s step gives
        // 0.1. The clamp stops a large blend speed from overshooting the target grip.
        float t = engine::Mathf::Clamp01(blend * dt);
        stiffPowerGainFront =
            engine::Mathf::Lerp(stiffPowerGainFront, global.GetFrontWheelFriction(ps, turning, hub), t);
        stiffPowerGain =
            engine::Mathf::Lerp(stiffPowerGain, global.GetRearWheelFriction(ps, turning, hub), t);
        Vector3 c = com();
        // Moves the marker forward by 0.05 per braking step. With no drive or pitch reset in
        // between it goes from 0 to the 0.5 limit in about ten steps.
        c.z += 0.05f;
        if (c.z > 0.5f) c.z = 0.5f;
        SetCoM(c);
        SetSidewaysStiffness(rear, stiffPowerGain * 0.9f);
        SetSidewaysStiffness(front, stiffPowerGainFront * 0.9f);
        Paint(meshRearWheelRend, kRed);
    } else {
        if (!in.rearBrake) playerLockSetFlag = false;
        rear.SetBrakeTorque(0.0f);
        front.SetBrakeTorque(0.0f);
        // Grip comes back gradually after braking: a gain of 0.4 drops to 0.35, giving a rear
        // stiffness of 0.65, and reaches 1 after about eight steps. The front settles at 1.5.
        stiffPowerGain = std::fmax(stiffPowerGain - 0.05f, 0.0f);
        stiffPowerGainFront = std::fmax(stiffPowerGainFront - 0.05f, 0.0f);
        SetSidewaysStiffness(rear, 1.0f - stiffPowerGain);
        SetSidewaysStiffness(front, 1.5f - stiffPowerGainFront);
        // Steering drags the rear wheel; the wheel never lets a brake drive, so a negative
        // loss (a negative steering statistic) only releases it.
        rear.SetBrakeTorque(global.GetBrakePower(ps, hub) * hub.speedLossOnTurn);
    }

    // 15-16.
    Steering(in, global, dt);
    // Skipped in the air, where there is no ground to align the bike to.
    if (hub.isOnGround()) TerrainAndLean(in, global, dt);

    // 17-20: mass shifts and coasting.
    if (in.verticalMassShift != 0.0f) {
        // The shift is remembered because the drive and coasting branches of later steps use it as
        // the marker's z. An input of 1 gives 0.08.
        tmpMassShift = in.verticalMassShift / 12.5f;
        SetCoM({com().x, com().y, tmpMassShift});
        ApplyCoM();
    }
    if (in.horizontalMassShift != 0.0f) {
        SetCoM({in.horizontalMassShift / 40.0f, com().y, com().z});
        ApplyCoM();
    }
    // A narrow band around zero counts as coasting. It comes after the release branch, so it also
    // clears the steering drag that branch put on the rear wheel.
    if (!crashed && v > -0.02f && v < 0.02f && !in.rearBrake) {
        SetCoM({com().x, normalCoM, tmpMassShift});
        front.SetMotorTorque(0.0f);
        rear.SetMotorTorque(0.0f);
        front.SetBrakeTorque(0.0f);
        rear.SetBrakeTorque(0.0f);
        ApplyCoM();
    }
    // With no shift asked for, z returns to the middle. Throttle above 0.9 is left out, as this
    // would undo the wheelie's marker position.
    if (in.verticalMassShift == 0.0f && v >= 0.0f && v <= 0.9f && !in.rearBrake) {
        SetCoM({com().x, com().y, 0.0f});
        tmpMassShift = 0.0f;
    }
    if (in.horizontalMassShift == 0.0f && v <= 0.0f && !in.rearBrake) SetCoM({0.0f, com().y, com().z});

    // 21-22.
    if (record.restartBike) Restart(record);
    // The drive branches are skipped while crashed, so without this the rear wheel would keep the
    // torque it had at the crash.
    if (crashed) rear.SetMotorTorque(0.0f);
}

// A full restart first returns to the starting pose, then shares the normal path: lifted by 0.1,
// upright, at rest, with both wheels free. The full flag alone does nothing, as only restartBike
// leads here. Clearing both flags makes each request count once.
void bicycle_code::Restart(PlayerInput& record) {
    engine::Rigidbody& body = *rigid;
    if (record.fullRestartBike) {
        body.SetPosition(startPosition);
        body.SetRotation(startRotation);
        record.fullRestartBike = false;
    }
    crashed = false;
    body.SetPosition(body.position() + Vector3(0.0f, 0.1f, 0.0f));
    body.SetRotation(engine::Quaternion::Euler(0.0f, transform().localEulerAngles().y, 0.0f));
    body.SetVelocity(Vector3::zero());
    body.SetAngularVelocity(Vector3::zero());
    SetCoM({0.0f, normalCoM, 0.0f});
    for (WheelCollider* wheel : {coll_frontWheel.Get(), coll_rearWheel.Get()}) {
        wheel->SetMotorTorque(0.0f);
        wheel->SetBrakeTorque(0.0f);
    }
    ApplyCoM();
    record.restartBike = false;
}
