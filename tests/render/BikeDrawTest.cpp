/*
 * Spawns a bike over a grey road, draws a few frames and reads the pixels where the camera
 * projects chosen points of the frame, the rider and the ground. Colours are judged by comparing
 * channels with one another, not against exact values.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/render/WindowTest.h"

namespace {

using namespace engine;

// A bike on a drawn road, seen from its left side: frame, rider and road each show where
// the camera projects them.
class BikeDraw : public testing_support::WindowTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the profile is a static, so it is put back to stock
        // before the test body spawns the bike.
        WindowTest::SetUp();
        content::NameRideLayers();
        QEL::Firebase::Prefs::data = ride_test::StockProfile();
    }
};

TEST_F(BikeDraw, FrameRiderAndRoadShowWhereTheyAre) {
    testing_support::AddMainCamera(Color(0, 0, 0));
    Camera* camera = Camera::main();
    // A yaw of 90 degrees turns the view from +z to +x, so from x = -4 the camera looks at the
    // bike's side.
    camera->transform().SetPositionAndRotation({-4.0f, 1.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    GameObject& road = GameObject::Create("Road");
    road.SetLayer(content::layers::Road);
    road.AddComponent<MeshFilter>()->SetSharedMesh(
        content::ProfileStrip(-20.0f, 20.0f, {{-20.0f, 0.0f}, {20.0f, 0.0f}}, 10.0f));
    auto grey = Material::Create();
    grey->SetColor({0.4f, 0.4f, 0.4f});
    road.AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
    PlayerController& hub = content::SpawnBike({0.0f, 1.0f, 0.0f}, Quaternion::identity());
    Frame(3);

    auto pixelOf = [&](const char* path, Vector3 local) {
        Transform* t = hub.transform().Find(path);
        // A missing part is recorded as a failure, and the world origin stands in for it so that
        // the remaining checks still run.
        EXPECT_NE(t, nullptr) << path;
        const Vector3 s = camera->WorldToScreenPoint(t ? t->TransformPoint(local) : Vector3::zero());
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const testing_support::Pixel frame = pixelOf("bikeRot/look_frame", {0.0f, 0.0f, 0.38f});
    // The comparison is strict, so the black background fails it too: 0 is not greater than 0.
    EXPECT_GT(frame.r, 2 * frame.b) << "frame " << frame.r << "," << frame.g << "," << frame.b;
    const testing_support::Pixel body = pixelOf("bikeRot/bikePedalsAnimRot/look_body", Vector3::zero());
    EXPECT_GT(body.b, 2 * body.r) << "rider " << body.r << "," << body.g << "," << body.b;
    const Vector3 ahead = camera->WorldToScreenPoint({0.0f, 0.0f, 2.0f});
    const testing_support::Pixel ground = At(static_cast<int>(ahead.x), static_cast<int>(ahead.y) - 2);
    EXPECT_GT(ground.r, 20);
    // Equal red and blue tell the grey road from the red frame and the blue rider.
    EXPECT_NEAR(ground.r, ground.b, 3) << "road";
}

}  // namespace
