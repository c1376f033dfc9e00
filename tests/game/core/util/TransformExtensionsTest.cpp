/*
 * Checks transform helpers for hierarchy paths, for visibility through the main camera and for
 * changing single axes of a pose. The pose test is one running sequence on the same object, so
 * each expectation builds on the steps before it and their order matters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/util/TransformExtensions.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector3;
using TE = TransformExtensions;

class TransformExtensionsTest : public testing_support::EngineTest {};

// The tolerance absorbs float rounding, for instance in angles that are read back from a rotation.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(TransformExtensionsTest, Paths) {
    auto& root = engine::GameObject::Create("Canvas");
    auto& panel = engine::GameObject::Create("Panel");
    auto& button = engine::GameObject::Create("Button");
    panel.transform().SetParent(&root.transform());
    button.transform().SetParent(&panel.transform());
    EXPECT_EQ(TE::GetFullPath(button.transform()), "/Canvas/Panel/Button");
    EXPECT_EQ(TE::GetPath(button.transform()), "/Canvas/Panel/Button");
    // The second argument names an ancestor at which the path stops, and that ancestor is left
    // out. A name not found among the ancestors gives the whole path.
    EXPECT_EQ(TE::GetFullPath(button.transform(), "Canvas"), "/Panel/Button");
    EXPECT_EQ(TE::GetFullPath(button.transform(), "Panel"), "/Button");
    EXPECT_EQ(TE::GetFullPath(button.transform(), "Elsewhere"), "/Canvas/Panel/Button");
    EXPECT_EQ(TE::GetFullPath(root.transform()), "/Canvas");
}

TEST_F(TransformExtensionsTest, OnScreenNeedsAMainCameraAndAPointInFrontInsideTheScreen) {
    auto& target = engine::GameObject::Create("Target");
    EXPECT_FALSE(TE::IsOnScreen(target.transform()));  // no camera
    auto& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    ASSERT_EQ(TE::GetMainCam(), cam.GetComponent<engine::Camera>());
    struct Case {
        Vector3 position;
        bool onScreen;
    };
    // The point at z -10 lies on the camera's axis, so only its depth can rule it out. The points
    // 500 units away at depth 10 fail on the sides of the screen instead.
    const Case cases[] = {
        {{0, 0, 10}, true}, {{0, 0, -10}, false}, {{500, 0, 10}, false}, {{0, -500, 10}, false}};
    for (const Case& c : cases) {
        target.transform().SetPosition(c.position);
        EXPECT_EQ(TE::IsOnScreen(target.transform()), c.onScreen)
            << c.position.x << "," << c.position.y << "," << c.position.z;
    }
}

TEST_F(TransformExtensionsTest, PoseHelpers) {
    auto& parent = engine::GameObject::Create("Parent");
    parent.transform().SetPosition(Vector3(10, 0, 0));
    auto& t = engine::GameObject::Create("T");
    t.transform().SetLocalPosition(Vector3(1, 2, 3));
    t.transform().SetLocalScale(Vector3(2, 2, 2));
    t.transform().SetLocalEulerAngles(Vector3(10, 20, 30));

    // Only the Y angle is replaced; 10 and 30 on the other axes stay.
    TE::SetRotYLocal(t.transform(), 90);
    ExpectNear(t.transform().localEulerAngles(), Vector3(10, 90, 30));
    // Mirroring negates X in both the local position and the local scale.
    TE::MirrorX(t.transform());
    ExpectNear(t.transform().localPosition(), Vector3(-1, 2, 3));
    ExpectNear(t.transform().localScale(), Vector3(-2, 2, 2));
    // The three flags choose the axes to reset, here Y alone.
    TE::ResetLocalPosition(t.transform(), false, true, false);
    ExpectNear(t.transform().localPosition(), Vector3(-1, 0, 3));
    TE::SetZLocal(t.transform(), 7);
    ExpectNear(t.transform().localPosition(), Vector3(-1, 0, 7));

    // Position and scale are reset relative to the new parent, so the object lands on the parent's
    // world position.
    TE::SetParentAndResetAll(t.transform(), &parent.transform());
    ExpectNear(t.transform().localPosition(), Vector3(0, 0, 0));
    ExpectNear(t.transform().localScale(), Vector3(1, 1, 1));
    ExpectNear(t.transform().position(), Vector3(10, 0, 0));
    // SetX works in world space: 4 under a parent at 10 is -6 locally.
    TE::SetX(t.transform(), 4);
    ExpectNear(t.transform().position(), Vector3(4, 0, 0));
    ExpectNear(t.transform().localPosition(), Vector3(-6, 0, 0));
    // The reset is also in world space; a local one would leave the object at the parent's 10.
    TE::ResetPosition(t.transform(), true, false, false);
    ExpectNear(t.transform().position(), Vector3(0, 0, 0));
}

}  // namespace
