#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

void ExpectPoint(Vector3 got, Vector3 want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public testing_support::EngineTest {
protected:
    Camera& MakeCamera(Vector3 at, Vector3 euler = {}) {
        GameObject& o = GameObject::Create("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles(euler);
        return *o.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenPointGoldenPoints) {
    // 1080 x 1920 portrait screen, 60 degrees vertically: tan(30) = 0.57735.
    Camera& cam = MakeCamera({0, 1, -10});
    const float t = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1080.0f / 1920.0f;
    struct Golden {
        Vector3 world;
        Vector3 screen;
    } goldens[] = {
        {{0, 1, 0}, {540, 960, 10}},                          // straight ahead
        {{0, 1 + 10 * t, 0}, {540, 1920, 10}},                // top edge
        {{10 * t * aspect, 1, 0}, {1080, 960, 10}},           // right edge
        {{-5 * t * aspect, 1 - 5 * t, -5}, {0, 0, 5}},        // bottom left, nearer
        {{2, 3, 30}, {540 + 2 / (40 * t * aspect) * 540, 960 + 2 / (40 * t) * 960, 40}},
    };
    for (const auto& g : goldens) ExpectPoint(cam.WorldToScreenPoint(g.world), g.screen);

    // Turned to look along +x (a yaw of 90 turns forward towards right).
    Camera& side = MakeCamera({0, 0, 0}, {0, 90, 0});
    ExpectPoint(side.WorldToScreenPoint({7, 0, 0}), {540, 960, 7});
    ExpectPoint(side.WorldToScreenPoint({7, 0, 7 * t * aspect}), {0, 960, 7});  // +z is to its left

    // Orthographic: half the view height is the size.
    Camera& ortho = MakeCamera({0, 0, -1});
    ortho.SetOrthographic(true);
    ortho.SetOrthographicSize(960);
    ExpectPoint(ortho.WorldToScreenPoint({100, -960, 4}), {540 + 100, 0, 5});

    // Screen points go back to the same world points, and rays run through them.
    Vector3 back = cam.ScreenToWorldPoint({200, 300, 25});
    ExpectPoint(cam.WorldToScreenPoint(back), {200, 300, 25});
    Ray ray = cam.ScreenPointToRay({200, 300});
    Vector3 onRay = ray.GetPoint((back - ray.origin).magnitude());
    ExpectPoint(onRay, back, 0.001f);
    EXPECT_NEAR(cam.ScreenPointToRay({540, 960}).direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject::Create("Preview").AddComponent<Camera>();
    Camera& a = MakeCamera({});
    Camera& b = MakeCamera({});
    EXPECT_EQ(Camera::main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
}

TEST_F(CameraTest, BrainFollowsTheLiveVirtualCamera) {
    GameObject& bike = GameObject::Create("Bike");
    bike.transform().SetPosition({10, 0, 0});
    Camera& cam = MakeCamera({});
    cam.gameObject().AddComponent<CameraBrain>();

    GameObject& rig = GameObject::Create("RaceCam");
    auto* vcam = rig.AddComponent<VirtualCamera>();
    vcam->SetFollow(&bike.transform());
    vcam->SetLookAt(&bike.transform());
    vcam->followStage().followOffset = {0, 2, -6};
    vcam->followStage().xDamping = vcam->followStage().yDamping = vcam->followStage().zDamping = 1.0f;
    vcam->SetFieldOfView(70);
    Step();
    // The first frame snaps to the shot; the target sits at the screen centre.
    ExpectPoint(cam.transform().position(), {10, 2, -6});
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 70);
    ExpectPoint(cam.WorldToScreenPoint(bike.transform().position()), {540, 960, std::sqrt(40.0f)}, 0.05f);

    // Damped: after one second 99% of a move is made.
    bike.transform().SetPosition({20, 0, 0});
    Step(60);
    EXPECT_NEAR(cam.transform().position().x, 20 - 0.1f, 0.01f);

    // The aim puts the target a quarter from the top of the screen.
    vcam->aimStage().screenY = 0.25f;
    Step(600);
    EXPECT_NEAR(cam.WorldToScreenPoint(bike.transform().position()).y, 1920 * 0.75f, 1.0f);

    // A higher priority camera takes over; switching it off hands back.
    GameObject& overview = GameObject::Create("Overview");
    overview.transform().SetPosition({0, 50, 0});
    auto* top = overview.AddComponent<VirtualCamera>();
    top->SetPriority(20);
    Step();
    EXPECT_EQ(cam.gameObject().GetComponent<CameraBrain>()->activeVirtualCamera(), top);
    ExpectPoint(cam.transform().position(), {0, 50, 0});
    top->SetEnabled(false);
    Step();
    EXPECT_EQ(cam.gameObject().GetComponent<CameraBrain>()->activeVirtualCamera(), vcam);
}

}  // namespace
