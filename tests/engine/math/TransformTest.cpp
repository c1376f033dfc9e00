/*
 * Checks how transforms combine through parents, how they move and turn, and which pose a new
 * prefab copy has when its hooks run. World values are derived from local ones through the parent,
 * so the tests set one side and read the other. Steps within a test build on each other, and
 * expected numbers depend on the poses left by earlier lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabPose.h"
#include "engine/math/Quaternion.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineTest {};

// The default suits positions and directions; a check on Euler angles passes a wider tolerance.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    Transform& parent = GameObject::Create("parent").transform();
    Transform& child = GameObject::Create("child").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {12, 0, 0});  // forward of a yawed parent is world right, scaled by 2
    ExpectNear(child.forward(), Vector3::right());
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    // A direction is only turned, while a vector is also scaled by 2.
    ExpectNear(parent.TransformDirection(Vector3::forward()), Vector3::right());
    ExpectNear(parent.TransformVector(Vector3::forward()), Vector3::right() * 2.0f);
    ExpectNear(parent.InverseTransformVector(Vector3::right() * 2.0f), Vector3::forward());
    ExpectNear(child.lossyScale(), {2, 2, 2});

    // The offset from the parent is (0, 5, 0); the yaw leaves it alone and the scale of 2 halves
    // it to 2.5.
    child.SetPosition({10, 5, 0});
    ExpectNear(child.localPosition(), {0, 2.5f, 0});
    // Undoing the parent's yaw of 90 takes a local yaw of -90, which reads back as 270.
    child.SetRotation(Quaternion::identity());
    ExpectNear(child.localEulerAngles(), {0, 270, 0});

    // Keeping the world pose while re-parenting changes the local pose only.
    Vector3 before = child.position();
    Quaternion rotBefore = child.rotation();
    child.SetParent(nullptr, true);
    ExpectNear(child.position(), before);
    EXPECT_LT(Quaternion::Angle(child.rotation(), rotBefore), 0.01f);
    // Without a parent the child has to carry the factor 2 itself; going back under the parent
    // divides it out again.
    ExpectNear(child.localScale(), {2, 2, 2});
    child.SetParent(&parent, true);
    ExpectNear(child.position(), before);
    ExpectNear(child.localScale(), {1, 1, 1});
    // Without it the local pose is kept and the world pose follows the new parent.
    child.SetParent(nullptr, false);
    ExpectNear(child.position(), {0, 2.5f, 0});
}

TEST_F(TransformTest, RotateLookAtAndRefusedPoses) {
    Transform& t = GameObject::Create("t").transform();
    t.Rotate(Vector3::up(), 90);
    ExpectNear(t.forward(), Vector3::right());
    // A pitch about the world x axis would leave the nose alone, since it already points along x.
    t.Rotate(90, 0, 0);  // local pitch: the nose goes down
    ExpectNear(t.forward(), Vector3::down());
    t.SetRotation(Quaternion::identity());
    t.Rotate(Vector3(0, 0, 90), Space::World);
    ExpectNear(t.right(), Vector3::up());
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(0, 0, -5));
    ExpectNear(t.eulerAngles(), {0, 180, 0}, 1e-3f);
    t.Translate(Vector3::forward());  // along its own forward
    ExpectNear(t.position(), {0, 0, -1});
    // The point (0, 0, -1) turns a quarter about the origin and lands at (-1, 0, 0).
    t.RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t.position(), {-1, 0, 0});

    LogCapture log;
    // NaN and a zero quaternion describe no usable pose: each is refused with one error and the
    // old pose stays.
    t.SetPosition({NAN, 0, 0});
    t.SetLocalRotation(Quaternion(0, 0, 0, 0));
    ExpectNear(t.position(), {-1, 0, 0});
    EXPECT_TRUE(t.rotation().IsFinite());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(TransformTest, InstantiateAtAPoseBeforeHooksRun) {
    // Keeps the position as Awake sees it, which shows whether the pose was set before or after
    // the hook.
    struct Probe : Behaviour {
        Vector3 seen;
        void Awake() override { seen = transform().position(); }
    };
    Prefab prefab{"thing", [](GameObject& root) { root.AddComponent<Probe>(); }};
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition({1, 0, 0});
    // The pose given is in world space, so under a parent at x = 1 the local x is 5 - 1 = 4.
    GameObject& copy = Instantiate(prefab, Vector3(5, 6, 7), Quaternion::Euler(0, 45, 0), &parent);
    EXPECT_EQ(copy.GetComponent<Probe>()->seen, Vector3(5, 6, 7));
    EXPECT_EQ(copy.transform().localPosition(), Vector3(4, 6, 7));
    EXPECT_NEAR(copy.transform().eulerAngles().y, 45.0f, 1e-3f);
}
