/*
 * Runs a two-wheeled rig over flat and tilted mesh grounds and checks that it settles, rolls,
 * brakes, holds, drives and steers. MakeBike builds the same rig for each riding test; the test
 * then sets torque, brake, steer, spring or friction through the wheels and reads the result
 * mainly from the body's pose and velocity. Where small motions are measured, StepPhysics first
 * lets the suspension settle, or the landing would show up in the figures. The last test uses a
 * wheel without a body to check refused values and the shape of the friction curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr float kRadius = 0.34f;
constexpr float kSuspension = 0.2f;
// The target is a fraction of the suspension travel, where 1 is fully compressed. At 0.5 the wheel
// centre hangs 0.2 * 0.5 = 0.1 below the pivot, which gives a ride height of 0.1 + 0.34 = 0.44.
constexpr float kTarget = 0.5f;
// Pivot height over the ground with both wheels resting at the target position.
constexpr float kRideHeight = kSuspension * (1 - kTarget) + kRadius;

// Plain pointers into the scene that own nothing; after a Restart the rig has to be built again.
struct Bike {
    Rigidbody* body;
    WheelCollider* front;
    WheelCollider* rear;
};

WheelCollider* MakeWheel(GameObject& bike, const char* name, float z) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&bike.transform(), false);
    o.transform().SetLocalPosition({0, 0, z});
    auto* w = o.AddComponent<WheelCollider>();
    w->SetRadius(kRadius);
    w->SetSuspensionDistance(kSuspension);
    // Each wheel carries about 45 kg, or 441 N. A bare spring of 1850 N/m would sink 0.24 m under
    // that, more than the whole 0.2 m travel, so resting at the target requires the wheel to carry
    // the static load there on top of the spring's own force.
    w->SetSuspensionSpring({1850, 300, kTarget});
    w->SetForceAppPointDistance(0.1f);
    w->SetMass(2.0f);
    return w;
}

// About 90 kg on two wheels 1.05 m apart, rolling about its own z frozen (a bicycle balances
// by its rider, not by the physics).
Bike MakeBike(Vector3 at, Quaternion facing = Quaternion::identity()) {
    GameObject& bike = GameObject::Create("Bike");
    bike.transform().SetPositionAndRotation(at, facing);
    auto* frame = bike.AddComponent<BoxCollider>();
    // The box's underside is 0.3 above the pivot, so the frame stays off the ground and the wheels
    // alone carry the bike.
    frame->SetCenter({0, 0.45f, 0});
    frame->SetSize({0.2f, 0.3f, 1.0f});
    Bike b;
    b.front = MakeWheel(bike, "coll_front_wheel", 0.525f);
    b.rear = MakeWheel(bike, "coll_rear_wheel", -0.525f);
    // The body is added after the frame and the wheels, so these colliders must attach to a body
    // that appears later.
    b.body = bike.AddComponent<Rigidbody>();
    b.body->SetMass(90);
    b.body->SetConstraints(FreezeRotationZ);
    // Midway between the wheels, so each one bears half of the mass.
    b.body->SetCenterOfMass({0, -0.1f, 0});
    b.body->SetAngularDrag(7);
    return b;
}

// Asserted apart from the speed limits, because a running maximum can lose a NaN.
bool Finite(const Rigidbody& rb) {
    return rb.position().IsFinite() && rb.velocity().IsFinite() && rb.angularVelocity().IsFinite() &&
           rb.rotation().IsFinite();
}

}  // namespace

TEST_F(PhysicsTest, WheelRigSettlesAtTheTargetAndStaysStableWithAStiffSpring) {
    physics_test::MakeMeshGround(physics_test::MakeGround(60, 12));
    Bike bike = MakeBike({0, kRideHeight + 0.05f, 0});
    StepPhysics(150);
    ASSERT_TRUE(Finite(*bike.body));
    EXPECT_TRUE(bike.front->isGrounded());
    EXPECT_TRUE(bike.rear->isGrounded());
    EXPECT_NEAR(bike.body->position().y, kRideHeight, 0.02f);
    // The wheels share out the body's whole mass between them, 45 kg each here.
    EXPECT_NEAR(bike.front->sprungMass() + bike.rear->sprungMass(), 90.0f, 1e-3f);
    WheelHit hit;
    ASSERT_TRUE(bike.rear->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 45.0f * 9.81f, 25.0f);
    EXPECT_EQ(hit.normal, Vector3::up());
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    Vector3 pose;
    Quaternion poseRot;
    bike.front->GetWorldPose(pose, poseRot);
    EXPECT_NEAR(pose.y, kRadius, 0.02f);

    // The very stiff rear spring, for one step and then held: no blow-up, no ringing.
    for (int held : {1, 200}) {
        JointSpring normal = bike.rear->suspensionSpring();
        JointSpring stiff = normal;
        // With 45 kg on it this spring swings at about 67 rad/s, one swing in fewer than five 0.02
        // s steps, and a damper of 300 is only 5% of critical.
        stiff.spring = 200000;
        float maxSpeed = 0.0f;
        for (int i = 0; i < held; ++i) {
            bike.rear->SetSuspensionSpring(stiff);
            StepPhysics(1);
            ASSERT_TRUE(Finite(*bike.body));
            // Skips the first half as settling time. With held = 1 nothing is measured, since 0 >
            // 0 is false.
            if (i > held / 2) maxSpeed = Mathf::Max(maxSpeed, bike.body->velocity().magnitude());
        }
        if (held > 1) {
            EXPECT_LT(maxSpeed, 0.02f) << "settled under the stiff spring";
        }
        bike.rear->SetSuspensionSpring(normal);
        StepPhysics(100);
        ASSERT_TRUE(Finite(*bike.body));
        EXPECT_NEAR(bike.body->position().y, kRideHeight, 0.03f);
        EXPECT_LT(bike.body->velocity().magnitude(), 0.02f);
    }
    // A drop from half a metre with both springs stiff settles too.
    bike.front->SetSuspensionSpring({200000, 300, kTarget});
    bike.rear->SetSuspensionSpring({200000, 300, kTarget});
    // The wheels droop 0.1 m below the target before they leave the ground, so the free fall is
    // about 0.4 m and the landing speed about 2.8 m/s.
    bike.body->SetPosition(bike.body->position() + Vector3(0, 0.5f, 0));
    StepPhysics(150);
    ASSERT_TRUE(Finite(*bike.body));
    EXPECT_LT(bike.body->velocity().magnitude(), 0.02f);
    // DeltaAngle wraps the pitch, so 359.5 counts as half a degree and not as almost a full turn.
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, bike.body->rotation().eulerAngles().x)), 1.0f);
}

TEST_F(PhysicsTest, WheelRigRollsDownhillAndTheFullBrakeStopsAndHoldsIt) {
    // Down the slope is -z: the bike faces downhill.
    physics_test::MakeMeshGround(physics_test::MakeGround(200, 20, 6.0f));
    // Height of the tilted plane at z = 40: 0.105 * 40 = 4.2.
    float groundY = std::tan(6.0f * Mathf::Deg2Rad) * 40.0f;
    Bike bike = MakeBike({0, groundY + kRideHeight + 0.05f, 40}, Quaternion::Euler(6, 180, 0));
    StepPhysics(50);
    float speed1 = bike.body->velocity().magnitude();
    StepPhysics(50);
    float speed2 = bike.body->velocity().magnitude();
    // Free rolling gains 9.81 * sin(6°), about 1.03 m/s each second, so the speeds should be near
    // 1 and 2 m/s.
    EXPECT_GT(speed1, 0.5f);
    EXPECT_GT(speed2, speed1 + 0.5f);  // gains speed
    EXPECT_LT(bike.body->velocity().z, 0.0f);
    EXPECT_GT(bike.rear->rpm(), 0.0f);  // rolling forward
    // One turn covers 2.14 m, so 2 m/s is about 56 rpm. The tolerance of 5 rpm allows some 0.18
    // m/s of slip.
    EXPECT_NEAR(bike.rear->rpm(), speed2 / (2 * Mathf::PI * kRadius) * 60.0f, 5.0f);
    EXPECT_NEAR(bike.body->position().x, 0.0f, 0.05f);  // straight

    // 1500 over a 0.34 m radius is about 4400 N at the rim, ten times the load on a wheel, so tyre
    // grip limits the stop and not the brake.
    bike.front->SetBrakeTorque(1500);
    bike.rear->SetBrakeTorque(1500);
    int steps = 0;
    // The cap of 300 steps ends the loop if the bike never stops; the check after it then fails.
    while (bike.body->velocity().magnitude() > 0.01f && steps < 300) {
        StepPhysics(1);
        ++steps;
    }
    EXPECT_LT(steps, 150) << "stopped";
    StepPhysics(50);  // the suspension comes back up from the dive
    // Held: at most the last of the dive settling, where rolling free would cover metres.
    Vector3 stoppedAt = bike.body->position();
    float maxSpeed = 0.0f;
    // Four seconds; rolling free from rest would cover about 8 m.
    for (int i = 0; i < 200; ++i) {
        StepPhysics(1);
        maxSpeed = Mathf::Max(maxSpeed, bike.body->velocity().magnitude());
    }
    EXPECT_LT(maxSpeed, 0.02f);
    EXPECT_LT((bike.body->position() - stoppedAt).magnitude(), 0.05f) << "held on the slope";
    EXPECT_NEAR(bike.rear->rpm(), 0.0f, 1.0f);

    bike.rear->SetBrakeTorque(-50);  // a brake never drives
    // The earlier 1500 is gone too: a negative torque is stored as zero, not ignored.
    EXPECT_EQ(bike.rear->brakeTorque(), 0.0f);
}

TEST_F(PhysicsTest, WheelRigOnASideSlopeSlidesOnlyWithoutSidewaysGrip) {
    for (float stiffness : {0.0f, 1.0f}) {
        // Clears the previous pass, so its ground and bike cannot touch the new ones.
        Restart();
        physics_test::MakeMeshGround(physics_test::MakeGround(60, 12, 0.0f, 10.0f));
        // Rolled by the same 10 degrees as the ground, so the bike stands square to the slope.
        Bike bike = MakeBike({0, kRideHeight + 0.1f, 0}, Quaternion::Euler(0, 0, 10));
        for (WheelCollider* w : {bike.front, bike.rear}) {
            // This is a local copy; the wheel changes only when it is handed back.
            WheelFrictionCurve side = w->sidewaysFriction();
            side.stiffness = stiffness;
            w->SetSidewaysFriction(side);
            w->SetBrakeTorque(500);
        }
        StepPhysics(80);
        Vector3 start = bike.body->position();
        StepPhysics(100);
        float slid = (bike.body->position() - start).magnitude();
        if (stiffness == 0.0f) {
            // Without grip the bike gains 1.7 m/s each second and would slide about 9 m in the
            // measured 2 s, still on the 60 m grid.
            EXPECT_GT(slid, 1.0f);
        } else {
            EXPECT_LT(slid, 0.01f);
        }
        EXPECT_TRUE(Finite(*bike.body));
    }
}

TEST_F(PhysicsTest, WheelRigDrivesSteersAndKeepsItsPoseWhenTheCentreOfMassMoves) {
    physics_test::MakeMeshGround(physics_test::MakeGround(200, 20));
    Bike bike = MakeBike({0, kRideHeight, 0});
    StepPhysics(50);
    // Centre-of-mass writes between steps never move the bike.
    Vector3 pos = bike.body->position();
    Quaternion rot = bike.body->rotation();
    // The last write puts the centre back at z = 0, so the load is even again for the steps that
    // follow.
    for (float z : {0.2f, -0.3f, 0.05f, 0.5f, 0.0f}) {
        bike.body->SetCenterOfMass({0, -0.2f, z});
        EXPECT_EQ(bike.body->transform().position(), pos);
        EXPECT_TRUE(bike.body->rotation() == rot);
    }
    StepPhysics(20);
    EXPECT_LT((bike.body->position() - pos).magnitude(), 0.01f);

    // 60 over the 0.34 m radius pushes with 176 N, about 2 m/s² for 90 kg, so some 3.9 m/s after 2
    // s at best.
    bike.rear->SetMotorTorque(60);
    StepPhysics(100);
    float speed = bike.body->velocity().z;
    EXPECT_GT(speed, 1.0f);
    EXPECT_NEAR(bike.body->position().x, 0.0f, 0.05f);
    // Steering right turns the bike right (a positive yaw).
    bike.front->SetSteerAngle(15);
    StepPhysics(50);
    EXPECT_GT(bike.body->transform().eulerAngles().y, 5.0f);
    // A left turn would read as an angle just under 360 and pass the check above, so this one
    // rules it out.
    EXPECT_LT(bike.body->transform().eulerAngles().y, 180.0f);
    EXPECT_GT(bike.body->position().x, 0.1f);
    Vector3 pose;
    Quaternion poseRot;
    bike.front->GetWorldPose(pose, poseRot);
    Vector3 axle = poseRot * Vector3::right();  // spin turns about the axle, steer turns the axle
    Vector3 steered = bike.body->rotation() * Quaternion::Euler(0, 15, 0) * Vector3::right();
    // 0.999 allows about 2.6 degrees between the axles, far less than the 15 of steer.
    EXPECT_GT(Vector3::Dot(axle, steered), 0.999f);
    EXPECT_TRUE(Finite(*bike.body));
}

TEST_F(PhysicsTest, WheelSetUpErrorsAndRefusedInputs) {
    GameObject& o = GameObject::Create("w");
    auto* w = o.AddComponent<WheelCollider>();
    // Impossible dimensions throw, while the non-finite run-time inputs further down are logged
    // and leave the old value in place.
    EXPECT_THROW(w->SetRadius(0), std::invalid_argument);
    EXPECT_THROW(w->SetRadius(-1), std::invalid_argument);
    EXPECT_THROW(w->SetSuspensionDistance(0), std::invalid_argument);
    EXPECT_THROW(w->SetSuspensionDistance(NAN), std::invalid_argument);
    EXPECT_THROW(w->SetMass(0), std::invalid_argument);
    LogCapture log;
    w->SetMotorTorque(NAN);
    w->SetSteerAngle(INFINITY);
    w->SetSuspensionSpring({NAN, 1, 0.5f});
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(w->motorTorque(), 0.0f);
    EXPECT_EQ(w->steerAngle(), 0.0f);
    // Nothing valid was set before, so this is the default; the spring is refused although its
    // other two values are finite.
    EXPECT_EQ(w->suspensionSpring().spring, 35000.0f);
    // Without a body the wheel does nothing and reports no ground.
    StepPhysics(3);
    EXPECT_FALSE(w->isGrounded());

    // The curve peaks at 1.0 for a slip of 0.2, falls to 0.75 at 0.5 and stays there. The sign of
    // the slip does not matter.
    WheelFrictionCurve curve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(curve.Evaluate(0), 0.0f);
    EXPECT_EQ(curve.Evaluate(0.2f), 1.0f);
    EXPECT_EQ(curve.Evaluate(-0.2f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.75f);
    EXPECT_EQ(curve.Evaluate(3.0f), 0.75f);
    // A straight line to the peak would give exactly 0.5 here, so the rise must bulge above it.
    EXPECT_GT(curve.Evaluate(0.1f), 0.5f);
}
