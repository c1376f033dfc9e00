/*
 * Makes the game objects of a map scene from its geometry and registers the scenes. The geometry
 * is built once, at registration, and each scene's callback shares ownership of it, so running the
 * callback only creates objects. Surfaces, path and spline come first, then the jump triggers and
 * the finish line.
 */
#include "content/maps/MapScenes.h"

#include "content/prefabs/RideLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Spline.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "game/ride/track/BikePath.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "game/ride/track/TriggerJumpPlace.h"

namespace content::maps {

namespace {

// The surfaces' colours until designer materials exist.
const engine::Color kAsphalt(0.30f, 0.30f, 0.32f);
const engine::Color kGravel(0.62f, 0.58f, 0.50f);
const engine::Color kGrass(0.33f, 0.55f, 0.24f);
const engine::Color kDirt(0.48f, 0.35f, 0.22f);

// A surface the bike rides on and the player sees: its collider and its drawn mesh.
engine::MeshRenderer* Surface(const char* name, int layer, const std::shared_ptr<engine::Mesh>& mesh,
                              engine::Color color, const char* tag = nullptr) {
    // A course without gravel or dirt has an empty mesh for it; no object is made then and the
    // result is null.
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    engine::GameObject& g = engine::GameObject::Create(name);
    g.SetLayer(layer);
    if (tag) g.SetTag(tag);
    // The collider and the drawn mesh share one Mesh, so what the bike touches is what the player
    // sees.
    g.AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    g.AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto material = engine::Material::Create("Standard", name);
    material->SetColor(color);
    auto* renderer = g.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// The size is in the pose's own frame: x across the course, y up, z along it.
engine::BoxCollider& Trigger(const char* name, const TriggerPose& pose, engine::Vector3 size) {
    engine::GameObject& g = engine::GameObject::Create(name);
    g.transform().SetPositionAndRotation(pose.position, pose.rotation);
    auto* box = g.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return *box;
}

}  // namespace

// Makes the course without its triggers and returns the asphalt's renderer. The start and the
// run-out count as asphalt, so a parsed and built design has one.
engine::MeshRenderer* BuildMapSurfaces(const MapGeometry& geometry) {
    NameRideLayers();
    engine::MeshRenderer* road = Surface("Road", layers::Road, geometry.asphalt, kAsphalt);
    Surface("Gravel", layers::Gravel, geometry.gravel, kGravel);
    Surface("Ground", layers::Ground, geometry.ground, kGrass);
    // Dirt shares the road's layer and differs from it by its tag, while gravel has a layer of its
    // own.
    Surface("Dirt", layers::Road, geometry.dirt, kDirt, "Dirt");

    engine::GameObject& path = engine::GameObject::Create("BikePath");
    path.SetLayer(layers::Road);
    // This is the unsplit strip over the whole course. It gets no collider and no renderer here,
    // so it adds nothing to hit or draw beside the surfaces above.
    path.AddComponent<engine::MeshFilter>()->SetSharedMesh(geometry.road);
    path.AddComponent<BikePath>();

    engine::GameObject& spline = engine::GameObject::Create("Spline");
    // The control points are in world space but are set as local ones, which agrees only while
    // this object stays at the origin, unrotated and unscaled.
    spline.AddComponent<engine::Spline>()->SetLocalControlPoints(geometry.controlPoints);
    spline.AddComponent<CurrentSpline>();

    engine::GameObject& marker = engine::GameObject::Create("StartPosManualJoystick");
    if (!geometry.starts.empty())
        marker.transform().SetPositionAndRotation(geometry.starts.front(), geometry.startRotation);
    return road;
}

void BuildMapObjects(const MapGeometry& geometry) {
    BuildMapSurfaces(geometry);
    int index = 0;
    // The triggers follow the order of the kickers along the course, so JumpTrigger_0 is the first
    // one reached.
    for (const auto& pose : geometry.jumpTriggers) {
        std::string name = "JumpTrigger_" + std::to_string(index++);
        engine::BoxCollider& box = Trigger(name.c_str(), pose, {geometry.roadWidth, 3.0f, 1.5f});
        auto* jump = box.gameObject().AddComponent<TriggerJumpPlace>();
        jump->boxCollider = &box;
        jump->simulateJump = false;
        jump->distToGroundCurveIndex = 0;
        jump->useJumpWindSoundCurve = true;
    }

    // Across the road and its shoulders, so that no bike passes it by.
    engine::BoxCollider& finish =
        Trigger("FinishLine", geometry.finish, {geometry.roadWidth + 60.0f, 6.0f, 2.0f});
    finish.gameObject().SetTag("FinishGameCollider");
    finish.gameObject().AddComponent<GameFinishedCollision>();
}

// A map that does not build is logged and left unregistered, and the others still go on. The
// result is empty only when all of them were registered.
std::vector<std::string> RegisterMapScenes() {
    std::vector<std::string> errors;
    for (const std::string& name : MapSceneNames()) {
        BuiltMap built = BuildMap(name);
        if (!built.geometry) {
            for (const auto& e : built.errors) engine::Debug::LogError("[Maps] " + e);
            // Keeps a failed map from passing unnoticed by a caller that looks only at the
            // returned list.
            if (built.errors.empty()) built.errors.push_back("Maps/" + name + ": does not build");
            errors.insert(errors.end(), built.errors.begin(), built.errors.end());
            continue;
        }
        std::shared_ptr<const MapGeometry> geometry = built.geometry;
        // The pointer is captured by value because `built` ends with this turn of the loop, while
        // the callback may run much later.
        engine::SceneManager::RegisterScene(name, [geometry](engine::Scene&) { BuildMapObjects(*geometry); });
    }
    return errors;
}

}  // namespace content::maps
