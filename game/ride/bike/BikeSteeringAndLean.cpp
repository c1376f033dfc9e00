// bicycle_code: the visible wheels, the steering, the alignment to the terrain and the
// rider's lean and sway.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kTerrainRayLength = 20.0f;

}  // namespace

void bicycle_code::PlaceWheel(engine::WheelCollider& wheel, bool isFront) {
    engine::Transform& collider = wheel.transform();
    if (collider.childCount() == 0) return;
    engine::Transform& mesh = *collider.GetChild(0);
    wheelCCenter = collider.TransformPoint(wheel.center());
    // Without a swing arm the rear wheel stays where the frame holds it.
    if (isFront || rearPend) {
        Vector3 up = collider.up();
        ++playerController->counters.queries;
        if (engine::Physics::Raycast(wheelCCenter, -up, hit, wheel.suspensionDistance() + wheel.radius(),
                                     groundLayer)) {
            mesh.SetPosition(hit.point + up * wheel.radius());
            if (isFront) isFrontWheelInAir = false;
        } else {
            mesh.SetPosition(wheelCCenter - up * wheel.suspensionDistance());
            if (isFront) isFrontWheelInAir = true;
        }
    }
    Vector3 e = mesh.localEulerAngles();
    mesh.SetLocalEulerAngles({e.x, wheel.steerAngle() - e.z, e.z});
    mesh.Rotate(wheel.rpm() * wheelRotationSpeed, 0.0f, 0.0f);
}

void bicycle_code::Steering(const StepInput& in, const PlayerGlobalParametersSO& global, float dt) {
    engine::WheelCollider& front = *coll_frontWheel;
    Quaternion frontRotation = front.transform().rotation();
    if (crashed || in.horizontal == 0.0f) {
        front.SetSteerAngle(0.0f);
        steeringWheel->SetRotation(frontRotation);
        return;
    }
    PlayerController& hub = *playerController;
    destinationSteeringAngle = global.GetSteeringAngle(hub.PlayerSpeed, hub) * in.horizontal;
    // The roll term takes the quaternion's z component as degrees (under one degree).
    destinationSteeringWheelRotation =
        frontRotation * Quaternion::Euler(0.0f, front.steerAngle(), frontRotation.z);
    float t = engine::Mathf::Clamp01(dt * global.steeringRotationSpeed);
    front.SetSteerAngle(engine::Mathf::Lerp(front.steerAngle(), destinationSteeringAngle, t));
    steeringWheel->SetRotation(
        Quaternion::Lerp(steeringWheel->rotation(), destinationSteeringWheelRotation, t));
}

void bicycle_code::TerrainAndLean(const StepInput& in, const PlayerGlobalParametersSO& global, float dt) {
    PlayerController& hub = *playerController;
    engine::Rigidbody& body = *rigid;
    const float ps = hub.PlayerSpeed;

    // The terrain's roll under the front wheel, followed by the body at a rate. A ray that
    // finds no ground, or a slope seen edge-on (no roll to read), skips it for the step.
    engine::RaycastHit terrain;
    ++hub.counters.queries;
    bool found = engine::Physics::Raycast(frontWheelGroundPos->position(), -transform().up(), terrain,
                                          kTerrainRayLength, groundLayer);
    Vector3 forward = frontWheelGroundPos->forward();
    if (found && terrain.normal.sqrMagnitude() > 1e-12f &&
        Vector3::Cross(forward, terrain.normal).sqrMagnitude() > 1e-8f) {
        Vector3 e = body.rotation().eulerAngles();
        float roll = std::fmod(Quaternion::LookRotation(forward, terrain.normal).eulerAngles().z, 360.0f);
        if (roll > 180.0f) roll -= 360.0f;
        roll *= global.GetPlayerRotationOverSpeed(ps, hub);
        float m = global.GetMaxRotOnTerrain(roll);
        roll = engine::Mathf::Clamp(roll, -m, m);
        body.MoveRotation(Quaternion::Lerp(body.rotation(), Quaternion::Euler(e.x, e.y, roll),
                                           dt * global.terrainRotLerpSpeed));
    }

    // The rider's lean into the steering, and back out of it.
    engine::Transform& lean = *bikeRot;
    bool steering = in.horizontal != 0.0f;
    float b;
    if (steering) {
        float t = global.GetInputRotOverTime(inputHoldTime);
        inputHoldTime += dt;
        noInputTime = global.GetTimeFromNoInputCurve(t);
        b = t * -global.GetMaxRotOnInput(hub) * in.horizontal;
    } else {
        inputHoldTime = 0.0f;
        noInputTime += dt;
        float side = lean.localRotation().z >= 0.0f ? 1.0f : -1.0f;
        b = side * global.GetMaxRotOnInput(hub) * global.GetPlayerRotNoInputOverTime(noInputTime);
    }
    Vector3 le = lean.localEulerAngles();
    Quaternion target = Quaternion::Euler(le.x, le.y, b);
    target.z *= global.GetPlayerInputRotationOverSpeed(ps, hub);
    float rate = steering ? global.inputRotLerpSpeed : global.noInputRotLerpSpeed;
    lean.SetLocalRotation(Quaternion::Lerp(lean.localRotation(), target, dt * rate));

    // The body's sway with the cranks, or its idle pose when standing.
    engine::Transform& sway = *bikePedalsAnimRot;
    Vector3 pe = sway.localEulerAngles();
    Quaternion swayTarget;
    float factor;
    if (ps > 0.1f) {
        swayTarget = Quaternion::Euler(pe.x, pe.y, pedalsBodyRotation);
        swayTarget.z *= global.GetPlayerPedalsRotationOverSpeed(ps, hub);
        factor = dt * global.pedalsRotLerpSpeed;
    } else {
        swayTarget = Quaternion::Euler(pe.x, pe.y, global.playerIdleRotation);
        factor = dt * global.pedalsRotLerpSpeed * 3.0f;
    }
    sway.SetLocalRotation(Quaternion::Lerp(sway.localRotation(), swayTarget, factor));
}
