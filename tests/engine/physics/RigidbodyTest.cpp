#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

GameObject& MakeFloor() {
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    return floor;
}

Rigidbody& MakeBox(const char* name, Vector3 at, float mass = 1.0f) {
    GameObject& box = GameObject::Create(name);
    box.transform().SetPosition(at);
    box.AddComponent<BoxCollider>();
    Rigidbody* rb = box.AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return *rb;
}

}  // namespace

TEST_F(PhysicsTest, ABoxFallsAndRestsOnTheFloorAndTheTransformFollows) {
    MakeFloor();
    Rigidbody& rb = MakeBox("Box", {0, 3, 0});
    StepPhysics(1);
    // One step of gravity from rest: v = g dt, the pose follows the body.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_LT(rb.transform().position().y, 3.0f);
    StepPhysics(150);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(PhysicsTest, DragFollowsTheEngineLawAndNeverReverses) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = MakeBox("Box", {0, 10, 0});
    struct Case {
        float drag, angularDrag;
    };
    for (Case c : {Case{0.5f, 7.0f}, Case{10.0f, 20.0f}, Case{80.0f, 80.0f}}) {
        rb.SetVelocity({4, 0, 0});
        rb.SetAngularVelocity({0, 2, 0});
        rb.SetDrag(c.drag);
        rb.SetAngularDrag(c.angularDrag);
        StepPhysics(1);
        EXPECT_NEAR(rb.velocity().x, 4.0f * Mathf::Max(0.0f, 1 - c.drag * 0.02f), 1e-4f) << c.drag;
        EXPECT_NEAR(rb.angularVelocity().y, 2.0f * Mathf::Max(0.0f, 1 - c.angularDrag * 0.02f), 1e-4f)
            << c.angularDrag;
    }
}

TEST_F(PhysicsTest, ForcesApplyOverTheNextStepByMode) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = MakeBox("Box", {0, 10, 0}, 2.0f);
    rb.SetAngularDrag(0);
    struct Case {
        ForceMode mode;
        float expectedDv;  // for a push of 10 on a 2 kg body over 0.02 s
    };
    for (Case c : {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
                   Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        rb.SetVelocity(Vector3::zero());
        rb.AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb.velocity().x, 0.0f);  // nothing happens before the step
        StepPhysics(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        StepPhysics(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f) << "cleared after one step";
    }
    // A push off the centre of mass also turns the body; a relative torque turns about local axes.
    rb.SetVelocity(Vector3::zero());
    rb.SetRotation(Quaternion::Euler(0, 90, 0));
    rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    StepPhysics(1);
    EXPECT_NEAR(rb.angularVelocity().z, -1.0f, 1e-4f);  // local x of a yawed body is world -z
    rb.SetAngularVelocity(Vector3::zero());
    rb.AddForceAtPosition({0, 0, 10}, rb.position() + Vector3(1, 0, 0), ForceMode::Impulse);
    StepPhysics(1);
    EXPECT_NEAR(rb.velocity().z, 5.0f, 1e-3f);
    EXPECT_LT(rb.angularVelocity().y, -0.1f);  // pushed forward on its right side: turns left
}

TEST_F(PhysicsTest, CentreOfMassMovesWithoutMovingThePoseOrTheVelocities) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = MakeBox("Box", {1, 2, 3});
    rb.SetRotation(Quaternion::Euler(10, 20, 30));
    rb.SetVelocity({1, 0, 0});
    rb.SetAngularVelocity({0, 0.5f, 0});
    Vector3 pos = rb.position();
    Quaternion rot = rb.rotation();
    for (Vector3 com : {Vector3(0, -0.4f, 0.2f), Vector3(0.1f, 0.3f, -0.5f), Vector3(0, -0.2f, 0)}) {
        rb.SetCenterOfMass(com);
        EXPECT_EQ(rb.centerOfMass(), com);
        EXPECT_EQ(rb.position(), pos);
        EXPECT_TRUE(rb.rotation() == rot);
        EXPECT_EQ(rb.velocity(), Vector3(1, 0, 0));
        EXPECT_EQ(rb.angularVelocity(), Vector3(0, 0.5f, 0));
        EXPECT_EQ(rb.worldCenterOfMass(), pos + rot * com);
    }
    EXPECT_EQ(rb.transform().position(), pos);
    // The body now turns about the new centre: after a step the pivot has swung round it.
    StepPhysics(1);
    Vector3 expectedCom = pos + rot * Vector3(0, -0.2f, 0) + Vector3(1, 0, 0) * 0.02f;
    EXPECT_NEAR((rb.worldCenterOfMass() - expectedCom).magnitude(), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, RotationFreezesActAboutTheBodysOwnAxes) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = MakeBox("Bike", {0, 5, 0});
    rb.SetRotation(Quaternion::Euler(0, 90, 0));  // local z is world x
    rb.SetConstraints(FreezeRotationZ);
    rb.SetAngularDrag(0);
    rb.AddTorque({5, 0, 0}, ForceMode::Impulse);  // about its own z: refused by the freeze
    rb.AddTorque({0, 0, 5}, ForceMode::Impulse);  // about its own x: allowed
    StepPhysics(1);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-5f);
    EXPECT_GT(std::fabs(rb.angularVelocity().z), 0.1f);
    // Set directly about the frozen axis: dropped at the step, the rest kept.
    rb.SetAngularVelocity(rb.rotation() * Vector3(0, 0.5f, 3));
    StepPhysics(1);
    Vector3 local = Quaternion::Inverse(rb.rotation()) * rb.angularVelocity();
    EXPECT_NEAR(local.z, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, MovesKinematicBodiesAndTeleports) {
    MakeFloor();
    Rigidbody& kin = MakeBox("Pusher", {-3, 0.5f, 0});
    kin.SetIsKinematic(true);
    Rigidbody& box = MakeBox("Box", {0, 0.5f, 0});
    StepPhysics(5);
    EXPECT_NEAR(kin.position().x, -3.0f, 1e-5f);  // kinematic: gravity does nothing
    for (int i = 0; i < 80; ++i) {
        kin.MovePosition(kin.position() + Vector3(0.05f, 0, 0));
        StepPhysics(1);
    }
    EXPECT_NEAR(kin.position().x, 1.0f, 1e-3f);
    EXPECT_GT(box.position().x, 1.5f);  // pushed along

    // MoveRotation on a dynamic body turns it at the step and keeps its velocity.
    box.SetVelocity({0, 0, 0.5f});
    box.MoveRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_LT(Quaternion::Angle(box.rotation(), Quaternion::identity()), 1.0f);
    StepPhysics(1);
    EXPECT_NEAR(box.rotation().eulerAngles().y, 45.0f, 1.0f);
    EXPECT_NEAR(box.velocity().z, 0.5f, 0.15f);  // less a step of floor friction

    // A direct pose set teleports the body and its object at once; moving the object moves the body.
    box.SetPosition({10, 0.5f, 10});
    EXPECT_EQ(box.transform().position(), Vector3(10, 0.5f, 10));
    box.transform().SetPosition({-10, 0.5f, -10});
    StepPhysics(1);
    EXPECT_NEAR(box.position().x, -10.0f, 1e-3f);
}

TEST_F(PhysicsTest, BadInputIsRefusedAndSetUpErrorsThrow) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = MakeBox("Box", {0, 5, 0});
    rb.SetVelocity({1, 0, 0});
    LogCapture log;
    rb.AddForce({NAN, 0, 0});
    rb.AddTorque({0, INFINITY, 0});
    rb.SetVelocity({NAN, 0, 0});
    rb.SetPosition({0, NAN, 0});
    rb.SetCenterOfMass({INFINITY, 0, 0});
    rb.MoveRotation(Quaternion(NAN, 0, 0, 1));
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    StepPhysics(2);
    EXPECT_TRUE(rb.position().IsFinite());
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(rb.centerOfMass(), Vector3::zero());
    EXPECT_THROW(rb.SetMass(0), std::invalid_argument);
    EXPECT_THROW(rb.SetMass(-2), std::invalid_argument);
    EXPECT_THROW(rb.gameObject().GetComponent<BoxCollider>()->SetSize({1, 0, 1}), std::invalid_argument);
}

TEST_F(PhysicsTest, CollidersFollowTheBodyTheyAreParentedUnder) {
    Physics::SetGravity(Vector3::zero());
    GameObject& bumper = GameObject::Create("Bumper");
    bumper.transform().SetPosition({0, 0, 2});
    bumper.AddComponent<BoxCollider>();
    Rigidbody& rb = MakeBox("Car", {0, 0, 0});
    StepPhysics(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 2}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);  // static so far

    bumper.transform().SetParent(&rb.transform(), true);
    rb.SetVelocity({1, 0, 0});
    StepPhysics(50);  // one metre along x
    ASSERT_TRUE(Physics::Raycast({1, 5, 2}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Bumper");
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_NEAR(bumper.transform().position().x, 1.0f, 1e-3f);
    // Moved inside the body, the shape goes along.
    bumper.transform().SetLocalPosition({0, 0, -2});
    rb.SetVelocity(Vector3::zero());
    ASSERT_TRUE(Physics::Raycast({1, 5, -2}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Bumper");
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, Vector3::down(), hit));
    bumper.transform().SetLocalPosition({0, 0, 2});
    rb.SetVelocity({1, 0, 0});

    bumper.transform().SetParent(nullptr, true);
    StepPhysics(50);
    ASSERT_TRUE(Physics::Raycast({1, 5, 2}, Vector3::down(), hit));  // left behind, static again
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(rb.position().x, 2.0f, 1e-3f);
}
