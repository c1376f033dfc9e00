/*
 * Draws small scenes in a window and checks single pixels: where a cube lands, what fills an empty
 * view, and how fog, visibility, faulty meshes and textures change the picture. The tests set up
 * the main camera and the objects, call Frame, and then read the result with At. After a change to
 * the scene they draw again before reading, because At shows what was last drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Settings.h"
#include "tests/render/WindowTest.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using testing_support::AddMainCamera;

// With black behind the objects, a bright channel at a pixel must come from something drawn there.
const Color kBackground(0.0f, 0.0f, 0.0f);

// Each call makes its own material, so a test can texture or recolour one cube without touching
// another. The size goes into the mesh and leaves the transform's scale alone.
GameObject& AddCube(Vector3 position, Color color, Vector3 size = Vector3::one()) {
    auto& cube = GameObject::Create("Cube");
    cube.transform().SetPosition(position);
    cube.AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Box(size));
    auto material = Material::Create();
    material->SetColor(color);
    cube.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return cube;
}

struct CubeCase {
    const char* name;
    Vector3 cameraEuler;
    Vector3 cubePosition;
    bool orthographic = false;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const CubeCase& c, std::ostream* os) { *os << c.name; }

class CubeOnScreen : public testing_support::WindowTest, public ::testing::WithParamInterface<CubeCase> {};

// The cube covers the pixel the camera's own projection gives for its centre, and not one
// well outside it: drawing and WorldToScreenPoint agree.
TEST_P(CubeOnScreen, CoversItsProjectedCentreOnly) {
    const CubeCase& c = GetParam();
    AddMainCamera(kBackground);
    Camera* camera = Camera::main();
    camera->transform().SetEulerAngles(c.cameraEuler);
    camera->SetOrthographic(c.orthographic);
    AddCube(c.cubePosition, Color::red(), Vector3(0.5f, 0.5f, 0.5f));
    Frame();
    const Vector3 centre = camera->WorldToScreenPoint(c.cubePosition);
    // A point behind the camera has no meaningful pixel, so the test stops here if the depth is
    // not positive.
    ASSERT_GT(centre.z, 0.0f);
    const testing_support::Pixel hit = At(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // The limit of 60 accepts a red darkened by shading, while the next two checks rule out any
    // other colour.
    EXPECT_GT(hit.r, 60) << "at " << centre.x << ", " << centre.y;
    EXPECT_LT(hit.g, 10);
    EXPECT_LT(hit.b, 10);
    // Well outside: the cube is half a metre wide; 80 pixels away lies background.
    const int offX =
        centre.x > kWidth / 2 ? static_cast<int>(centre.x) - 80 : static_cast<int>(centre.x) + 80;
    // offX steps back towards the middle from a cube on the right and to the right from the
    // others, which keeps the sample inside the window.
    EXPECT_TRUE(At(offX, static_cast<int>(centre.y)).Near(kBackground, 2));
}

// The turned cameras face their cubes: at 30 degrees, 5 * sin is 2.5 and 5 * cos is 4.33, and a
// cube 1.5 down and 4 ahead lies about 20.6 degrees below the horizon, close to the pitch of 20.
INSTANTIATE_TEST_SUITE_P(Cases, CubeOnScreen,
                         ::testing::Values(CubeCase{"straight ahead", {0, 0, 0}, {0, 0, 5}},
                                           CubeCase{"up and to the left", {0, 0, 0}, {-1.2f, 0.8f, 6}},
                                           CubeCase{"camera turned right", {0, 30, 0}, {2.5f, 0, 4.33f}},
                                           CubeCase{"camera looking down", {20, 0, 0}, {0, -1.5f, 4}},
                                           CubeCase{"orthographic", {0, 0, 0}, {2, -1, 5}, true}),
                         testing_support::CaseName{});

class SceneDraw : public testing_support::WindowTest {};

// The camera's black background must not show once the flags say Skybox, and the same sky has to
// appear when no camera is left.
TEST_F(SceneDraw, SkyboxCameraClearsToThePlainSkyAndNoCameraToo) {
    AddMainCamera(kBackground);
    Camera::main()->SetClearFlags(Camera::ClearFlags::Skybox);
    Frame();
    EXPECT_TRUE(At(5, 5).Near(Color(0.56f, 0.74f, 0.92f), 3));
    // The object has to be gone before the next Frame, so it is destroyed at once.
    DestroyImmediate(&Camera::main()->gameObject());
    Frame();
    EXPECT_TRUE(At(5, 5).Near(Color(0.56f, 0.74f, 0.92f), 3));
}

TEST_F(SceneDraw, FogFadesAFarCubeTowardsTheFogColour) {
    AddMainCamera(kBackground);
    AddCube({0, 0, 40}, Color::red(), Vector3(20, 20, 1));
    Frame();
    const testing_support::Pixel clear = At(kWidth / 2, kHeight / 2);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::blue());
    RenderSettings::SetFogMode(FogMode::Exponential);
    // Exponential fog leaves exp(-0.05 * 40), about 0.14, of the cube's red at this distance and
    // fills the rest with blue, well past both limits below.
    RenderSettings::SetFogDensity(0.05f);
    Frame();
    const testing_support::Pixel fogged = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(fogged.r, clear.r / 2);
    EXPECT_GT(fogged.b, 100);
}

TEST_F(SceneDraw, HiddenRenderersAndCulledLayersAreNotDrawn) {
    AddMainCamera(kBackground);
    GameObject& cube = AddCube({0, 0, 5}, Color::green());
    cube.GetComponent<MeshRenderer>()->SetEnabled(false);
    Frame();
    EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(kBackground, 2));
    // The renderer is switched back on so that the layer mask alone can hide the cube in the next
    // frame.
    cube.GetComponent<MeshRenderer>()->SetEnabled(true);
    cube.SetLayer(5);
    // Only bit 5 is cleared, the cube's layer; the -1 further down sets all bits again.
    Camera::main()->SetCullingMask(~(1 << 5));
    Frame();
    EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(kBackground, 2));
    Camera::main()->SetCullingMask(-1);
    Frame();
    // Without this last look the two black readings would prove nothing, as the cube might not
    // have been in view at all.
    EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 60);
}

// Three kinds of unusable mesh go in before a good cube: one without vertices, one with a NaN
// coordinate, and one whose indices 1 and 7 lie past its single vertex. The green pixel shows that
// drawing went on after them.
TEST_F(SceneDraw, BrokenMeshesAreSkippedAndTheRestDrawn) {
    AddMainCamera(kBackground);
    auto& empty = GameObject::Create("Empty");
    empty.AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<const Mesh>());
    empty.AddComponent<MeshRenderer>();
    auto& broken = GameObject::Create("Broken");
    broken.AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<const Mesh>(
        std::vector<Vector3>{{0, 0, 1}, {NAN, 0, 1}, {0, 1, 1}}, std::vector<int>{0, 1, 2}));
    broken.AddComponent<MeshRenderer>();
    auto& missing = GameObject::Create("Out of range");
    missing.AddComponent<MeshFilter>()->SetSharedMesh(
        std::make_shared<const Mesh>(std::vector<Vector3>{{0, 0, 1}}, std::vector<int>{0, 1, 7}));
    missing.AddComponent<MeshRenderer>();
    AddCube({0, 0, 5}, Color::green());
    Frame(2);
    EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 60);
}

TEST_F(SceneDraw, MainTextureTintsTheMesh) {
    AddMainCamera(kBackground);
    // White leaves the texture's colour unchanged when the two are multiplied, and the wide, thin
    // box covers the centre pixel.
    GameObject& cube = AddCube({0, 0, 3}, Color::white(), Vector3(4, 4, 0.1f));
    auto texture = Texture2D::Create(1, 1, "blue");
    // One pixel takes four bytes: red, green, blue and alpha.
    ASSERT_TRUE(texture->SetPixels({0, 0, 255, 255}));
    cube.GetComponent<MeshRenderer>()->sharedMaterial()->SetMainTexture(texture);
    Frame();
    testing_support::Pixel p = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(p.r, 10);
    EXPECT_GT(p.b, 60);
    // A change of pixels is uploaded again.
    ASSERT_TRUE(texture->SetPixels({0, 255, 0, 255}));
    // The material still holds the same texture object, so green can appear only if the renderer
    // notices the new pixels by itself.
    Frame();
    p = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(p.b, 10);
    EXPECT_GT(p.g, 60);
}

}  // namespace
