/*
 * Checks raycasts, sphere overlaps and contact callbacks against small scenes built from a mesh
 * grid, static boxes and bodies. The query tests also move an object and query at once, which
 * proves that queries see transform changes without a physics step. The contact test drives one
 * body with two child colliders through a trigger and into a wall, then reads the event lists that
 * ContactLog components gather while StepPhysics runs. Its stages share one scene and the logs'
 * running counts, so each stage depends on where the earlier ones left the bike.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// The box gets no Rigidbody, so it is static: gravity and pushes leave it alone. Size is the full
// edge length, so a box of size 1 at y = 2 has its top at 2.5, which the expected ray distances
// rely on.
GameObject& MakeStaticBox(const char* name, Vector3 at, Vector3 size, int layer = 0, bool trigger = false) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    o.SetLayer(layer);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

}  // namespace

TEST_F(PhysicsTest, RaycastsHonourMasksTriggersAndMeshFaces) {
    physics_test::MakeMeshGround(physics_test::MakeGround(20, 4), 1);
    // The targets are stacked on the line x = z = 0 with their tops at 6.5 (ball), 4.5 (trigger),
    // 2.5 (near box) and 0 (ground). A ray down from y = 10 meets them at 3.5, 5.5, 7.5 and 10.
    MakeStaticBox("Near", {0, 2, 0}, {1, 1, 1}, 3);
    MakeStaticBox("Trigger", {0, 4, 0}, {1, 1, 1}, 3, true);
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, 6, 0});
    ball.SetLayer(4);
    ball.AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball.AddComponent<Rigidbody>()->SetUseGravity(false);

    struct Case {
        const char* what;
        Vector3 origin, dir;
        float length;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // null: no hit
        float distance;
    };
    // UseGlobal leaves triggers out here: the second case passes through Trigger at 5.5, though
    // layer 3 is in its mask, and reports Near at 7.5. The "starts inside" ray begins at Near's
    // own centre, and that box must not be reported. A direction of length 7 still gives 5.0, so
    // distances are in metres, not in multiples of the direction.
    const Case cases[] = {
        {"nearest first",
         {0, 10, 0},
         {0, -1, 0},
         100,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         "Ball",
         3.5f},
        {"mask skips the body",
         {0, 10, 0},
         {0, -1, 0},
         100,
         LayerMask::Of({1, 3}),
         QueryTriggerInteraction::UseGlobal,
         "Near",
         7.5f},
        {"trigger asked for",
         {0, 10, 0},
         {0, -1, 0},
         100,
         LayerMask::Of({3}),
         QueryTriggerInteraction::Collide,
         "Trigger",
         5.5f},
        {"mesh front face",
         {3, 5, 3},
         {0, -1, 0},
         100,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         "Ground",
         5.0f},
        {"mesh back face is ignored",
         {3, -5, 3},
         {0, 1, 0},
         100,
         LayerMask::Of({1}),
         QueryTriggerInteraction::UseGlobal,
         nullptr,
         0},
        {"too short",
         {3, 5, 3},
         {0, -1, 0},
         4.9f,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         nullptr,
         0},
        {"starts inside",
         {0, 2, 0},
         {1, 0, 0},
         10,
         LayerMask::Of({3}),
         QueryTriggerInteraction::UseGlobal,
         nullptr,
         0},
        {"unnormalised direction",
         {3, 5, 3},
         {0, -7, 0},
         100,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         "Ground",
         5.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.dir, hit, c.length, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.what;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_EQ(hit.point, c.origin + c.dir.normalized() * hit.distance) << c.what;
    }
    RaycastHit groundHit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 3}, Vector3::down(), groundHit));
    EXPECT_EQ(groundHit.normal, Vector3::up());
    // The point x = z = 3 lies on the diagonal that splits its 5 m cell into two triangles, so
    // either index may come back.
    EXPECT_GE(groundHit.triangleIndex, 0);
    EXPECT_EQ(groundHit.rigidbody(), nullptr);

    auto all = Physics::RaycastAll({0, 10, 0}, Vector3::down(), 100, Physics::AllLayers,
                                   QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Trigger", "Near", "Ground"}));
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));

    // A moved object is seen by the next query, without waiting for a physics step.
    ball.transform().SetPosition({5, 6, 5});
    RaycastHit moved;
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, Vector3::down(), moved));
    EXPECT_EQ(moved.collider->gameObject().name(), "Ball");

    // The sphere spans y 2.3 to 3.3: it cuts Near's top at 2.5 and stops short of Trigger's
    // underside at 3.5.
    auto overlap = Physics::OverlapSphere({0, 2.8f, 0}, 0.5f);
    ASSERT_EQ(overlap.size(), 1u);  // the box, not the trigger above it
    EXPECT_EQ(overlap[0]->gameObject().name(), "Near");
    // One metre higher it spans 3.3 to 4.3 and touches just the trigger, which is left out unless
    // asked for.
    EXPECT_TRUE(Physics::OverlapSphere({0, 3.8f, 0}, 0.5f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 3.8f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Collide)
                  .size(),
              1u);
    // The sphere dips through the surface to y = -0.1 across a triangle edge, yet the mesh counts
    // once: results are per collider, not per triangle.
    EXPECT_EQ(Physics::OverlapSphere({3, 0.2f, 3}, 0.3f, LayerMask::Of({1})).size(), 1u);  // the road mesh
    EXPECT_TRUE(Physics::OverlapSphere({3, 0.2f, 3}, 0.3f, LayerMask::Of({0, 2})).empty());
}

// Enter once per pair, stay while touching, exit on separation, disable and destroy;
// delivered to the collider's object and to its body's object.
TEST_F(PhysicsTest, TriggerAndCollisionTable) {
    // Without gravity the bike keeps its height and speed, so steps convert to distance: at 5 m/s
    // a 0.02 s step is 0.1 m.
    Physics::SetGravity(Vector3::zero());
    GameObject& gate = MakeStaticBox("Gate", {0, 0, 5}, {4, 4, 1}, 0, true);
    auto* gateLog = gate.AddComponent<ContactLog>();
    GameObject& wall = MakeStaticBox("Wall", {0, 0, 20}, {4, 4, 1});
    auto* wallLog = wall.AddComponent<ContactLog>();

    // A body with two child colliders: both enter the gate, each pair once.
    GameObject& bike = GameObject::Create("Bike");
    auto* rb = bike.AddComponent<Rigidbody>();
    auto* bikeLog = bike.AddComponent<ContactLog>();
    GameObject& frame = GameObject::Create("Frame");
    frame.transform().SetParent(&bike.transform(), false);
    frame.AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1.0f});
    auto* frameLog = frame.AddComponent<ContactLog>();
    GameObject& seat = GameObject::Create("Seat");
    seat.transform().SetParent(&bike.transform(), false);
    seat.transform().SetLocalPosition({0, 0.6f, 0});
    seat.AddComponent<SphereCollider>()->SetRadius(0.2f);
    rb->SetVelocity({0, 0, 5});

    StepPhysics(45);  // 4.5 m: inside the gate
    auto count = [](const ContactLog* log, const std::string& e) {
        return std::count(log->events.begin(), log->events.end(), e);
    };
    // At z = 4.5 the frame covers 4.0 to 5.0 and the seat 4.3 to 4.7, both overlapping the gate's
    // 4.5 to 5.5.
    EXPECT_EQ(count(gateLog, "TriggerEnter:Frame"), 1);
    EXPECT_EQ(count(gateLog, "TriggerEnter:Seat"), 1);
    EXPECT_EQ(count(bikeLog, "TriggerEnter:Gate"), 2);   // once per pair, on the body's object
    EXPECT_EQ(count(frameLog, "TriggerEnter:Gate"), 1);  // and on the collider's own object
    EXPECT_GT(gateLog->stays, 0);
    // Another 3 m puts the frame's rear end at 7.0, beyond the gate's far face at 5.5.
    StepPhysics(30);  // past it
    EXPECT_EQ(count(gateLog, "TriggerExit:Frame"), 1);
    EXPECT_EQ(count(bikeLog, "TriggerExit:Gate"), 2);

    // Into the wall: a collision, with the wall's side seeing the bike's collider.
    rb->SetVelocity({0, 0, 8});
    StepPhysics(90);
    EXPECT_EQ(count(wallLog, "CollisionEnter:Frame"), 1);
    EXPECT_EQ(count(bikeLog, "CollisionEnter:Wall"), 1);
    EXPECT_GT(bikeLog->lastCollision.contactCount(), 0);
    EXPECT_LT(bikeLog->lastCollision.GetContact(0).normal.z, -0.9f);  // pointing back at the bike
    EXPECT_GT(bikeLog->lastCollision.relativeVelocity.magnitude(), 1.0f);

    // Exit on disable and on destroy, each once.
    GameObject& sensor = MakeStaticBox("Sensor", rb->position(), {3, 3, 3}, 0, true);
    StepPhysics(2);
    EXPECT_EQ(count(bikeLog, "TriggerEnter:Sensor"), 2);
    sensor.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(count(bikeLog, "TriggerExit:Sensor"), 2);  // at once
    StepPhysics(2);
    EXPECT_EQ(count(bikeLog, "TriggerExit:Sensor"), 2);
    // Enabling it again starts both pairs anew. The count goes to 4 because the log still holds
    // the first two enters.
    sensor.GetComponent<BoxCollider>()->SetEnabled(true);
    StepPhysics(2);
    EXPECT_EQ(count(bikeLog, "TriggerEnter:Sensor"), 4);
    DestroyImmediate(&seat);
    EXPECT_EQ(count(bikeLog, "TriggerExit:Sensor"), 3);  // the seat's pair ends
    // Clearing restarts the counts, so the last exit is counted as 1 and not 4. An enter during
    // the next steps would mean that losing the seat had rebuilt the frame's pair.
    bikeLog->events.clear();
    StepPhysics(3);
    EXPECT_EQ(count(bikeLog, "TriggerEnter:Sensor"), 0);  // the frame's pair goes on
    // Destroy gets a Step before its exit is checked, while the exit from DestroyImmediate above
    // is checked at once.
    Destroy(&sensor);
    Step();
    EXPECT_EQ(count(bikeLog, "TriggerExit:Sensor"), 1);

    // Deactivating the bike ends its remaining pairs.
    bike.transform().SetPosition(wall.transform().position() - Vector3(0, 0, 3));
    rb->SetVelocity(Vector3::zero());
    StepPhysics(2);
    wallLog->events.clear();
    bike.transform().SetPosition(wall.transform().position() - Vector3(0, 0, 0.6f));
    StepPhysics(2);
    ASSERT_EQ(wallLog->events, std::vector<std::string>{"CollisionEnter:Frame"});
    // The exit arrives within this call, before any step, and the steps after it must not add a
    // second one.
    bike.SetActive(false);
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"CollisionEnter:Frame", "CollisionExit:Frame"}));
    StepPhysics(2);
    EXPECT_EQ(wallLog->events.size(), 2u);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirParentsIntoQueries) {
    // No physics step runs in this test, so each query has to pick up the parent's change by
    // itself.
    GameObject& holder = GameObject::Create("Holder");
    GameObject& sign = MakeStaticBox("Sign", {0, 0, 0}, {1, 1, 1});
    sign.transform().SetParent(&holder.transform(), false);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10));
    holder.transform().SetPosition({10, 0, 0});  // only the parent moves
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), "Sign");
    // The box's half height becomes 2, so the ray from y = 5 travels 3 to its top.
    holder.transform().SetLocalScale({1, 4, 1});  // a scaled parent grows the box
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}
