#include "content/prefabs/BikePrefab.h"

#include "content/prefabs/AgeTagCanvas.h"
#include "content/prefabs/BikeLook.h"
#include "content/prefabs/BikeShapes.h"
#include "content/prefabs/PrefabChild.h"
#include "content/prefabs/RideLayers.h"
#include "content/prefabs/RiderParts.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/duel/PlayerData.h"
#include "game/duel/SavePlayerRide.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/track/BikePathController.h"

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace content {

namespace {

// Bike and rider together; the weight statistic does not change it.
constexpr float kMass = 90.0f;
// Pitch and yaw about the centre of mass (rotation about the bike's own z is frozen).
constexpr Vector3 kInertia{12.0f, 12.0f, 3.0f};
constexpr float kNormalCoM = -0.3f;
constexpr float kAirRes = 1.0f;
// Wheels: the wheelie's constants want a wheelbase near 1.05 m. The colliders hang below
// the pivot (the rider's seat). The set-up raises the rear one by a twentieth of its
// depth, so it starts that much lower and the resting bike stands level: pitched, its
// suspension would push it along the ground.
constexpr float kWheelZ = 0.525f;
constexpr float kFrontWheelY = -0.52f;
constexpr float kRearWheelY = kFrontWheelY / (1.0f - 1.0f / 20.0f);
constexpr float kRadius = 0.34f;
constexpr float kSuspension = 0.2f;
constexpr float kTargetPosition = 0.5f;
// The wheels' forces act this high above the resting tyres' base, just below the centre
// of mass (0.66 m up), so that drive and brakes pitch the bike only a little.
constexpr float kForceAppPoint = 0.55f;
constexpr float kWheelMass = 2.0f;
constexpr engine::WheelFrictionCurve kForwardFriction{0.4f, 0.7f, 0.8f, 0.5f, 1.0f};
constexpr engine::WheelFrictionCurve kSidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
// The points under the wheels, a little above where the resting tyres touch the ground
// (0.96 m below the pivot).
constexpr float kGroundPointY = -0.86f;
// Seconds of real time after the start before the road distance counts.
constexpr float kRoadDistanceDelay = 1.0f;
// The name label floats this high above the pivot, over the rider's head.
constexpr float kNameLabelY = 2.2f;

engine::WheelCollider& Wheel(Transform& root, const char* name, float y, float z, GameObject*& mesh) {
    Transform& t = Child(root, name, {0.0f, y, z});
    auto& wheel = *t.gameObject().AddComponent<engine::WheelCollider>();
    wheel.SetRadius(kRadius);
    wheel.SetSuspensionDistance(kSuspension);
    wheel.SetSuspensionSpring({1850.0f, 200.0f, kTargetPosition});
    wheel.SetForceAppPointDistance(kForceAppPoint);
    wheel.SetMass(kWheelMass);
    wheel.SetForwardFriction(kForwardFriction);
    wheel.SetSidewaysFriction(kSidewaysFriction);
    // The visible wheel: the collider's first child.
    Transform& m =
        Child(t, z > 0 ? "mesh_front_wheel" : "mesh_rear_wheel", {0.0f, -kSuspension * 0.5f, 0.0f});
    auto* renderer = m.gameObject().AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::Create("Standard", "BikeWheel"));
    mesh = &m.gameObject();
    return wheel;
}

// The duel's parts: the identity the duel flow sets, the recorder and the record, and the
// name label above the rider. In a single ride the record switches itself off and hides
// the label; the recorder keeps nothing unless the entry result asks for a recording.
void AddDuelParts(GameObject& root, PlayerController& hub) {
    auto* identity = root.AddComponent<NetworkIdentity>();
    auto* recorder = root.AddComponent<SavePlayerRide>();
    auto* record = root.AddComponent<PlayerData>();
    Transform& label = Child(root.transform(), "playerName", {0.0f, kNameLabelY, 0.0f});
    auto* name = label.gameObject().AddComponent<engine::Text>();
    name->SetKind(engine::Text::Kind::TextMesh);
    name->SetAlignment(engine::TextAnchor::MiddleCenter);

    identity->playerData = record;
    identity->playerController = &hub;
    recorder->playerController = &hub;
    record->playerController = &hub;
    record->networkIdentity = identity;
    record->playerInput = hub.input;
    record->savePlayerRide = recorder;
    record->rb = hub.playerRigidbody;
    record->playerName = name;
    hub.networkIdentity = identity;
    hub.playerData = record;
}

void BuildBike(GameObject& root) {
    root.SetTag("Player");
    root.SetLayer(layers::Bike);
    Transform& t = root.transform();

    // The frame: clear of the ground even with both springs fully compressed.
    auto* frame = root.AddComponent<engine::BoxCollider>();
    frame->SetCenter({0.0f, 0.1f, 0.0f});
    frame->SetSize({0.25f, 0.4f, 1.3f});
    GameObject* frontMesh = nullptr;
    GameObject* rearMesh = nullptr;
    engine::WheelCollider& front = Wheel(t, "coll_front_wheel", kFrontWheelY, kWheelZ, frontMesh);
    engine::WheelCollider& rear = Wheel(t, "coll_rear_wheel", kRearWheelY, -kWheelZ, rearMesh);

    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(kMass);
    body->SetInertiaTensor(kInertia);

    Transform& com = Child(t, "CoM", {0.0f, kNormalCoM, 0.0f});
    Transform& frontGround = Child(t, "frontWheelGroundPos", {0.0f, kGroundPointY, kWheelZ});
    Transform& rearGround = Child(t, "rearWheelGroundPos", {0.0f, kGroundPointY, -kWheelZ});
    // The rider and frame lean about this pivot; the rider sways with the cranks under it.
    Transform& lean = Child(t, "bikeRot", {0.0f, 0.0f, 0.0f});
    Transform& sway = Child(lean, "bikePedalsAnimRot", {0.0f, 0.0f, -0.1f});
    Transform& handlebar = Child(lean, "steeringWheel", {0.0f, 0.15f, 0.45f});
    Transform& fork = Child(handlebar, "suspensionFront_down", {0.0f, -0.5f, 0.05f});
    Transform& avatar = Child(t, "avatarPositionTr", {0.0f, 1.0f, 0.0f});
    Transform& lookAt = Child(t, "cameraLookAt", {0.0f, 0.1f, 0.6f});

    // Creation order is the physics step's order: the physics, then the ground test (it
    // reads the flag of the step before), then pedalling and the recording.
    auto* input = root.AddComponent<PlayerInput>();
    auto* hub = root.AddComponent<PlayerController>();
    auto* bike = root.AddComponent<bicycle_code>();
    auto* jump = root.AddComponent<JumpRotationController>();
    auto* path = root.AddComponent<BikePathController>();

    input->playerController = hub;

    hub->bicycleCode = bike;
    hub->jumpController = jump;
    hub->bikePathController = path;
    hub->input = input;
    hub->avatarPositionTr = &avatar;
    hub->cameraLookAt = &lookAt;
    hub->playerRigidbody = body;
    hub->rearWheelGroundPos = &rearGround;
    hub->frontWheelGroundPos = &frontGround;
    hub->bikePathLayerMask = engine::LayerMask::Of({layers::Road});

    bike->rigid = body;
    bike->groundLayer = RideGroundMask();
    bike->bikeRot = &lean;
    bike->bikePedalsAnimRot = &sway;
    bike->coll_frontWheel = &front;
    bike->coll_rearWheel = &rear;
    bike->frontWheelGroundPos = &frontGround;
    bike->meshFrontWheel = frontMesh;
    bike->meshRearWheel = rearMesh;
    bike->CoM = &com;
    bike->normalCoM = kNormalCoM;
    bike->steeringWheel = &handlebar;
    bike->suspensionFront_down = &fork;
    bike->airRes = kAirRes;
    bike->playerController = hub;
    bike->playerInput = input;
    bike->crashAngles = {0.0f, 30.0f, 60.0f};
    bike->SetEnabled(false);

    jump->player = hub;

    path->bikeTransform = &t;
    path->startDelay = kRoadDistanceDelay;
    jump->groundMask = RideGroundMask();

    AddRiderAndRideEffects(root, *hub);
    AddBikeLook(root, *hub);
    AddBikeShapes(root);
    AddDuelParts(root, *hub);
}

}  // namespace

const engine::Prefab& BikePrefab() {
    static const engine::Prefab prefab{"Bike", BuildBike, true};
    return prefab;
}

void RegisterPrefabs() {
    engine::RegisterPrefabResource(kBikePrefabPath, BikePrefab());
    engine::RegisterPrefabResource(kRiderRagdollPrefabPath, RiderRagdollPrefab());
    RegisterAgeTagCanvas();
}

PlayerController& SpawnBike(Vector3 position, engine::Quaternion rotation) {
    engine::Prefab held = BikePrefab();
    held.active = false;
    GameObject& bike = engine::Instantiate(held);
    bike.transform().SetPositionAndRotation(position, rotation);
    bike.SetActive(true);
    return *bike.GetComponent<PlayerController>();
}

}  // namespace content
