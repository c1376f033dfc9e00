/*
 * Builds the event course from its map and sets up the crate marks on it. BuildJumpEventRoad
 * yields the geometry, the road renderer and the lip transform; CreateJumpEventMarks takes the
 * last two from it. A failed build returns an empty road, so callers test `road` before using the
 * rest.
 */
#include "content/scenes/JumpEventRoad.h"

#include "content/maps/MapLibrary.h"
#include "content/maps/MapScenes.h"
#include "content/prefabs/RideLayers.h"
#include "content/scenes/JumpEventScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/core/config/JumpAssets.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"

namespace content {

namespace {
const engine::Color kEventAsphalt(0.28f, 0.28f, 0.33f);
}  // namespace

JumpEventRoad BuildJumpEventRoad() {
    maps::BuiltMap built = maps::BuildMap(kJumpEventScene);
    // The code below takes the first lip without asking again, so a course without one has to stop
    // here.
    if (!built.geometry || built.geometry->lips.empty()) {
        for (const auto& e : built.errors) engine::Debug::LogError("[JumpEvent] " + e);
        engine::Debug::LogError("[JumpEvent] the course does not build, or has no lip");
        return {};
    }
    JumpEventRoad course;
    course.geometry = built.geometry;
    course.road = maps::BuildMapSurfaces(*course.geometry);
    if (!course.road) {
        engine::Debug::LogError("[JumpEvent] the course has no road");
        return {};
    }
    auto roadMat = engine::Material::Create("JumpEventRoad", kJumpEventRoadMat);
    roadMat->SetColor(kEventAsphalt);
    engine::Assets::Register(kJumpEventRoadMat, roadMat);
    // Replaces whatever material the surface builder gave the road.
    course.road->SetSharedMaterial(roadMat);

    // Only the first lip of the map becomes the take-off point.
    const maps::TriggerPose& lipPose = course.geometry->lips.front();
    engine::GameObject& lip = engine::GameObject::Create("StartJumpPos");
    lip.transform().SetPositionAndRotation(lipPose.position, lipPose.rotation);
    course.lip = &lip.transform();
    return course;
}

JumpEventRewardsMarks& CreateJumpEventMarks(const JumpEventRoad& road,
                                            const std::shared_ptr<JumpEventSO>& tuning,
                                            engine::Camera* camera) {
    engine::GameObject& object = engine::GameObject::Create("JumpEventRewardsMarks");
    // Kept inactive while the fields are filled, so the component's start-up hooks do not run on
    // empty handles.
    object.SetActive(false);
    auto* marks = object.AddComponent<JumpEventRewardsMarks>();
    marks->jumpEventSO = tuning;
    marks->roadRenderer = engine::Handle<engine::Renderer>(road.road);
    marks->cam = engine::Handle<engine::Camera>(camera);
    // The template is found only if RegisterJumpEventScene has run before; otherwise `mark` keeps
    // its default.
    if (const engine::Prefab* mark = engine::FindPrefabResource(kJumpEventMarkPath)) marks->mark = *mark;
    marks->startJumpPlace = engine::Handle<engine::Transform>(road.lip);
    marks->marksParent = engine::Handle<engine::Transform>(&engine::GameObject::Create("Marks").transform());
    marks->groundLayer = RideGroundMask();
    object.SetActive(true);
    return *marks;
}

}  // namespace content
