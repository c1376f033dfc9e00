/*
 * Gives the bike and rider simple visible shapes and keeps the drawn wheels in step with the
 * physics. AddBikeShapes finds the moving transforms by name and hangs boxes and capsules on them,
 * so the shapes lean, steer and sway without code of their own. The wheels differ: each gets a
 * WheelLook, which copies its collider's pose in LateUpdate. The names and wheel sizes here must
 * agree with those the bike's template uses.
 */
#include "content/prefabs/BikeShapes.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {

namespace {

// The same radius as the wheel colliders in BikePrefab.cpp; if only one changes, the drawn tyre
// floats above the ground or sinks into it.
constexpr float kWheelRadius = 0.34f;
constexpr float kTyreWidth = 0.06f;

// A shape under `parent` at a local pose, drawn in `material`.
GameObject& Shape(Transform& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                  Vector3 local, const std::shared_ptr<engine::Material>& material,
                  Vector3 euler = Vector3::zero()) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalEulerAngles(euler);
    // The layer is taken from the parent, so a shape on the bike stays outside the ground masks
    // like the rest of it.
    o.SetLayer(parent.gameObject().layer());
    o.AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

std::shared_ptr<engine::Material> Paint(const char* name, Color color) {
    auto m = engine::Material::Create("Standard", name);
    m->SetColor(color);
    return m;
}

void WheelShapes(Transform& collider, const std::shared_ptr<engine::Material>& spokes) {
    // The visible wheel is the collider's first child (its renderer is the prefab's).
    if (collider.childCount() == 0) return;
    // Relies on the mesh object being child 0, so nothing may be put under the collider ahead of
    // it.
    Transform& wheel = *collider.GetChild(0);
    wheel.gameObject().AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::PrimitiveMesh::CylinderX(kWheelRadius, kTyreWidth));
    auto* look = wheel.gameObject().AddComponent<WheelLook>();
    look->wheel = collider.gameObject().GetComponent<engine::WheelCollider>();
    // Two crossed spokes a little wider than the tyre, so that the turning shows.
    const auto spoke = engine::PrimitiveMesh::Box({kTyreWidth * 1.2f, kWheelRadius * 1.9f, 0.04f});
    // Both spokes share one mesh, 0.072 wide and 0.646 long against a tyre of 0.06 by 0.68. The
    // second is turned 90 degrees about the axle to make the cross.
    Shape(wheel, "spoke_a", spoke, Vector3::zero(), spokes);
    Shape(wheel, "spoke_b", spoke, Vector3::zero(), spokes, {90.0f, 0.0f, 0.0f});
}

}  // namespace

// Writes a world pose, which overrides whatever the parents gave the wheel this frame. The spokes
// and rims are its children and follow.
void WheelLook::LateUpdate() {
    const engine::WheelCollider* w = wheel.Get();
    if (!w) return;
    Vector3 position;
    engine::Quaternion rotation;
    w->GetWorldPose(position, rotation);
    // A NaN or infinite position would spread to the children, so the wheel keeps its last pose
    // instead.
    if (!position.IsFinite()) return;
    transform().SetPositionAndRotation(position, rotation);
}

void AddBikeShapes(GameObject& bike) {
    Transform& t = bike.transform();
    Transform* lean = t.Find("bikeRot");
    Transform* sway = t.Find("bikeRot/bikePedalsAnimRot");
    Transform* bars = t.Find("bikeRot/steeringWheel");
    Transform* fork = t.Find("bikeRot/steeringWheel/suspensionFront_down");
    // All four are looked up before anything is made, so a bike lacking one gets no shapes at all
    // rather than half of them.
    if (!lean || !sway || !bars || !fork) return;
    const auto frame = Paint("BikeFrame", {0.85f, 0.16f, 0.12f});
    const auto metal = Paint("BikeMetal", {0.75f, 0.75f, 0.78f});
    const auto suit = Paint("RiderSuit", {0.12f, 0.32f, 0.8f});
    const auto skin = Paint("RiderSkin", {0.95f, 0.78f, 0.64f});

    // The frame between the wheels, below the seat (the pivot); the fork down to the front hub.
    Shape(*lean, "look_frame", engine::PrimitiveMesh::Box({0.07f, 0.08f, 0.95f}), {0.0f, -0.4f, 0.0f}, frame,
          {-12.0f, 0.0f, 0.0f});
    Shape(*lean, "look_seat_tube", engine::PrimitiveMesh::Box({0.06f, 0.55f, 0.06f}), {0.0f, -0.3f, -0.12f},
          frame);
    // Centred 0.2 above the fork's pivot and 0.6 long, it spans -0.1 to 0.5; the pivot lies 0.5
    // below the handlebar's, so its top reaches the bars' height.
    Shape(*fork, "look_fork", engine::PrimitiveMesh::Box({0.05f, 0.6f, 0.05f}), {0.0f, 0.2f, 0.0f}, metal);
    Shape(*bars, "look_handlebar", engine::PrimitiveMesh::Box({0.6f, 0.04f, 0.04f}), Vector3::zero(), metal);
    for (const char* name : {"coll_front_wheel", "coll_rear_wheel"})
        if (Transform* collider = t.Find(name)) WheelShapes(*collider, metal);

    // The rider: legs down to the cranks, the body leaning to the bars, the head above.
    Shape(*sway, "look_legs", engine::PrimitiveMesh::Capsule(0.08f, 0.75f), {0.0f, -0.35f, 0.12f}, suit,
          {20.0f, 0.0f, 0.0f});
    Shape(*sway, "look_body", engine::PrimitiveMesh::Capsule(0.16f, 0.7f), {0.0f, 0.35f, 0.2f}, suit,
          {35.0f, 0.0f, 0.0f});
    Shape(*sway, "look_head", engine::PrimitiveMesh::Capsule(0.12f, 0.24f), {0.0f, 0.78f, 0.42f}, skin);
}

}  // namespace content
