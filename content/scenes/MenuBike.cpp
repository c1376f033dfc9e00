/*
 * Assembles the menu's bike from simple meshes on a round stand and sets up the camera that looks
 * at it. The parts are children of the bike and the bike of the platform, so turning the returned
 * platform turns everything while the camera stays still. Each part takes its menu material from
 * the shared texture tuning, and the materials controller on the platform gets that same tuning.
 */
#include "content/scenes/MenuBike.h"

#include <memory>

#include "content/prefabs/RideLayers.h"
#include "content/scenes/MainMenuPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/core/config/BikeTexturesSO.h"
#include "game/core/data/PartType.h"
#include "game/ride/materials/BikeMaterialsController.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kWheelRadius = 0.34f;
// The distance between the axles: the wheels' centres lie at 0.525 and -0.525. With a radius of
// 0.34 this leaves 0.37 between the two wheels.
constexpr float kWheelBase = 1.05f;
// The bike stands side-on to the camera; the turntable starts from this yaw.
constexpr float kStartYaw = 90.0f;

// The shared menu material of a part type; a plain one when the tuning names none.
std::shared_ptr<engine::Material> MenuMaterial(const BikeTexturesSO& textures, PartType type) {
    // A part type missing from the tuning still gets a material, so the bike is drawn complete.
    const PartMaterial* part = textures.FindPart(type);
    return part ? NamedMaterial(part->menuMaterial) : engine::Material::Create();
}

// Position and angles are local to the parent, which is set first without keeping the world pose.
// The mesh may be shared between several shapes.
void Shape(engine::Transform& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh, Vector3 at,
           std::shared_ptr<engine::Material> material, Vector3 euler = Vector3::zero()) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

}  // namespace

engine::Transform& CreateMenuBike() {
    engine::GameObject& platformObject = engine::GameObject::Create(mainmenu::kBikePlatform);
    engine::Transform& platform = platformObject.transform();
    platform.SetLocalEulerAngles({0.0f, kStartYaw, 0.0f});
    // The cylinder's axis runs along X, so a turn of 90 degrees about Z lays it flat as a disc. It
    // is 0.08 thick with its centre at -0.04, which puts its top at height 0, where the wheels
    // stand.
    Shape(platform, "Stand", engine::PrimitiveMesh::CylinderX(0.9f, 0.08f, 32), {0.0f, -0.04f, 0.0f},
          engine::Material::Create("Standard", "menu_platform"), {0.0f, 0.0f, 90.0f});

    const auto textures = BikeTexturesSO::Shared();
    engine::GameObject& bike = engine::GameObject::Create("MenuBike");
    bike.transform().SetParent(&platform, false);
    engine::Transform& b = bike.transform();
    // An axle at the height of the radius makes the wheels touch the stand; another wheel size
    // keeps that contact.
    const float axle = kWheelRadius;
    // One mesh serves both wheels; only their positions differ.
    const auto wheel = engine::PrimitiveMesh::CylinderX(kWheelRadius, 0.06f);
    Shape(b, "mesh_front_rim", wheel, {0.0f, axle, kWheelBase / 2.0f},
          MenuMaterial(*textures, PartType::wheels));
    Shape(b, "mesh_rear_rim", wheel, {0.0f, axle, -kWheelBase / 2.0f},
          MenuMaterial(*textures, PartType::wheels));
    Shape(b, "mesh_frame", engine::PrimitiveMesh::Box({0.05f, 0.06f, 0.8f}), {0.0f, 0.72f, 0.0f},
          MenuMaterial(*textures, PartType::frame), {-12.0f, 0.0f, 0.0f});
    Shape(b, "mesh_suspension", engine::PrimitiveMesh::Box({0.05f, 0.5f, 0.06f}), {0.0f, 0.55f, -0.2f},
          MenuMaterial(*textures, PartType::suspension), {-20.0f, 0.0f, 0.0f});
    // The fork follows the wheel base, slightly behind the front axle: 0.525 - 0.08 = 0.445.
    Shape(b, "mesh_fork", engine::PrimitiveMesh::Box({0.08f, 0.6f, 0.04f}),
          {0.0f, 0.6f, kWheelBase / 2.0f - 0.08f}, MenuMaterial(*textures, PartType::fork),
          {-15.0f, 0.0f, 0.0f});
    Shape(b, "mesh_handlebar", engine::PrimitiveMesh::Box({0.56f, 0.04f, 0.04f}), {0.0f, 0.95f, 0.4f},
          MenuMaterial(*textures, PartType::handlebar));
    Shape(b, "mesh_brakes", engine::PrimitiveMesh::Box({0.1f, 0.06f, 0.08f}), {0.0f, 0.93f, 0.46f},
          MenuMaterial(*textures, PartType::brakes));
    // The wheel's half width is 0.03 and the cogset's is 0.02, so an offset of 0.05 places it from
    // 0.03 to 0.07, flush against the wheel's side instead of inside it.
    Shape(b, "mesh_cogset", engine::PrimitiveMesh::CylinderX(0.08f, 0.04f), {0.05f, axle, -kWheelBase / 2.0f},
          MenuMaterial(*textures, PartType::cogset));
    Shape(b, "mesh_crankset", engine::PrimitiveMesh::CylinderX(0.11f, 0.04f), {0.05f, 0.36f, -0.05f},
          MenuMaterial(*textures, PartType::crankset));
    // Uses the same tuning object that supplied the materials above, so the controller and the
    // parts agree on them.
    platformObject.AddComponent<BikeMaterialsController>()->bikeTextures = textures;

    engine::GameObject& cameraObject = engine::GameObject::Create("MenuCamera");
    cameraObject.SetTag("MainCamera");
    // From 3.4 away and 1.1 up, a downward pitch of 8 degrees drops the view by about 0.48 at the
    // bike, so it is centred near height 0.62, around the frame.
    cameraObject.transform().SetPosition({0.0f, 1.1f, -3.4f});
    cameraObject.transform().SetLocalEulerAngles({8.0f, 0.0f, 0.0f});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);
    // The jump event menu's road lies in this scene for that menu's own camera: the preview
    // shows the bike on its own, never the ride's surfaces.
    camera->SetCullingMask(~RideGroundMask().value);
    // The caller attaches the turntable to this transform; the camera is not under it and does not
    // turn along.
    return platform;
}

}  // namespace content
