/*
 * Registers the jump event scene with its mark and crate templates, and builds the scene when it
 * is loaded. The builder lays the course first, since the triggers, the marks and the ride all
 * take their places from its lip. Cameras, marks, landing burst and screens follow, and Ride comes
 * last because it connects them all to one controller. From then on the ramp trigger and the
 * in-air trigger call into that controller, which also holds the event camera's animator and the
 * names of the registered clips.
 */
#include "content/scenes/JumpEventScene.h"

#include <memory>
#include <string>

#include "content/maps/MapLibrary.h"
#include "content/maps/MapScenes.h"
#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "content/scenes/DuelScreens.h"
#include "content/scenes/JumpEventRideScreen.h"
#include "content/scenes/JumpEventRoad.h"
#include "content/scenes/RaceCameraRig.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PresentationAssets.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/JumpEventMark.h"
#include "game/duel/jumpevent/JumpEventMarkCrate.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/duel/jumpevent/JumpInAirTrigger.h"
#include "game/duel/jumpevent/JumpRampTrigger.h"
#include "game/duel/jumpevent/SweetSpotBar.h"
#include "game/menus/framework/MenuBase.h"
#include "game/ride/camera/CameraController.h"

namespace content {

namespace {

// The event camera's clips, in seconds.
constexpr float kEventStartSeconds = 3.0f;
constexpr float kQteHideSeconds = 0.5f;
constexpr float kPlayerLandedSeconds = 2.0f;
// Used for the crate's own Collected state and for the clip registered under kBoxCollectedClip, so
// the two last equally long.
constexpr float kBoxCollectedSeconds = 1.5f;
constexpr float kLandingParticlesSeconds = 2.0f;
// The ramp trigger's depth along the course; it ends at the lip.
constexpr float kRampTriggerDepth = 1.5f;
// Crate names with a model on the marks (the shipped boxes).
constexpr float kCrateSize = 0.8f;
// Each name becomes both the model child's object name and the key of its entry in the crate's
// list.
constexpr const char* kCrateModels[] = {"silver_crate", "gold_crate", "platinum_crate"};

// Parented without keeping the world pose, so `local` is the offset from the parent and the child
// follows the parent's rotation and scale.
engine::GameObject& Child(const char* name, engine::Transform& parent, engine::Vector3 local) {
    engine::GameObject& child = engine::GameObject::Create(name);
    child.transform().SetParent(&parent, false);
    child.transform().SetLocalPosition(local);
    return child;
}

// The function builds a fresh controller, animator and set of models on each root it is given, so
// collecting one crate does not touch the animator of another.
engine::Prefab CrateTemplate() {
    return {"JumpEventMarkCrate", [](engine::GameObject& root) {
                auto* crate = root.AddComponent<JumpEventMarkCrate>();
                auto* animator = root.AddComponent<engine::Animator>();
                auto controller = std::make_shared<engine::AnimatorController>();
                controller->name = "JumpEventMarkCrate";
                controller->parameters.push_back({"collected", engine::AnimatorParameterType::Trigger});
                // Idle plays no clip and waits for the `collected` trigger. The Collected state
                // has no transition out, so a collected crate does not go back to Idle.
                controller->states.push_back(
                    {"Idle",
                     nullptr,
                     1.0f,
                     {},
                     {{"Collected", {{engine::AnimatorCondition::Mode::If, "collected", 0.0f}}}}});
                controller->states.push_back(
                    {"Collected",
                     engine::AnimationClip::Create("crate_collected", kBoxCollectedSeconds),
                     1.0f,
                     {},
                     {}});
                animator->SetRuntimeAnimatorController(controller);
                crate->animator = engine::Handle<engine::Animator>(animator);
                // The models all use the same box mesh and start inactive, so nothing is seen
                // until one of them is switched on through the crate's list.
                for (const char* name : kCrateModels) {
                    engine::GameObject& model = Child(name, root.transform(), {});
                    model.AddComponent<engine::MeshFilter>()->SetSharedMesh(
                        engine::PrimitiveMesh::Box({kCrateSize, kCrateSize, kCrateSize}));
                    model.AddComponent<engine::MeshRenderer>();
                    model.SetActive(false);
                    crate->crates.push_back({name, engine::Handle<engine::GameObject>(&model)});
                }
            }};
}

// A strip on the ground from a crate's threshold along its band: two units long behind the
// mark's origin, which faces back to the lip, so that the marks' stretch of half the band's
// length makes it the band's length. The crate stands at the threshold.
engine::Prefab MarkTemplate() {
    return {"JumpEventMark", [](engine::GameObject& root) {
                auto* mark = root.AddComponent<JumpEventMark>();
                // Centred at z = -1 and 2 long, the strip runs from 0 back to -2. For a band of 30
                // the mark is stretched by 15: the centre moves to -15 and the strip runs from 0
                // to -30, with its near end still at the threshold. At y = 0.05 the 0.1-high box
                // rests on the ground.
                engine::GameObject& strip = Child("Strip", root.transform(), {0.0f, 0.05f, -1.0f});
                strip.AddComponent<engine::MeshFilter>()->SetSharedMesh(
                    engine::PrimitiveMesh::Box({0.4f, 0.1f, 2.0f}));
                auto* renderer = strip.AddComponent<engine::MeshRenderer>();
                // Made inside the template's function, so each mark has its own material and can
                // be coloured without changing its neighbours.
                renderer->SetSharedMaterial(engine::Material::Create("Standard", "JumpEventMarkMat"));
                mark->meshRenderer = engine::Handle<engine::MeshRenderer>(renderer);
                engine::GameObject& line = Child("LineTarget", root.transform(), {0.0f, 2.5f, 0.0f});
                // A 0.8 crate centred on this target spans 0.6 to 1.4 above the ground, well below
                // the line target at 2.5.
                engine::GameObject& crate = Child("CrateTarget", root.transform(), {0.0f, 1.0f, 0.0f});
                mark->lineTarget = engine::Handle<engine::Transform>(&line.transform());
                mark->crateTarget = engine::Handle<engine::Transform>(&crate.transform());
                mark->crateTemplate = CrateTemplate();
            }};
}

// The burst where the bike touches down, in the colour of the crate it won; the landing
// colour goes to its material by name.
void LandingParticles(const JumpEventSO& tuning) {
    // The two names are handled separately: an empty material name skips only the material, while
    // an empty template name leaves no burst to spawn.
    if (!tuning.landingParticleMaterial.empty())
        engine::Assets::Register(tuning.landingParticleMaterial,
                                 engine::Material::Create("Particles", tuning.landingParticleMaterial));
    if (tuning.landingParticleTemplate.empty()) return;
    // Copied because the function below is kept by the registry and runs later, when the `tuning`
    // reference may no longer be valid.
    const std::string material = tuning.landingParticleMaterial;
    engine::RegisterPrefabResource(
        tuning.landingParticleTemplate,
        engine::Prefab{tuning.landingParticleTemplate, [material](engine::GameObject& root) {
                           auto* burst = root.AddComponent<engine::ParticleSystem>();
                           burst->Play();
                           auto* renderer = root.AddComponent<engine::MeshRenderer>();
                           // Looked up at each spawn, by name. If no such material is registered,
                           // the burst's renderer is left without one.
                           if (auto shared = engine::Material::Find(material))
                               renderer->SetSharedMaterial(shared);
                           // The burst removes itself after two seconds, so whoever spawns it need
                           // not keep track of it.
                           engine::Destroy(&root, kLandingParticlesSeconds);
                       }});
}

// The event camera's animator: the intro, the hide of the run-up slider and the landing.
engine::Animator& EventCamera() {
    // The start and landing clips are each used twice: as the motion of a state below, and in the
    // asset registry under the names that Ride passes to the controller. Each name thus leads to
    // the very clip the animator plays, with the same length.
    auto start = engine::AnimationClip::Create(kEventStartCameraClip, kEventStartSeconds);
    auto landed = engine::AnimationClip::Create(kPlayerLandedCameraClip, kPlayerLandedSeconds);
    engine::Assets::Register(kEventStartCameraClip, start);
    engine::Assets::Register(kPlayerLandedCameraClip, landed);
    // This clip belongs to no state of the camera's controller; it is registered here so that it
    // can be found by name.
    engine::Assets::Register(kBoxCollectedClip,
                             engine::AnimationClip::Create(kBoxCollectedClip, kBoxCollectedSeconds));

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "JumpEventCamera";
    // Makes a transition to state `to` that fires when `trigger` is set.
    auto on = [](const char* trigger, const char* to) {
        return engine::AnimatorTransition{to, {{engine::AnimatorCondition::Mode::If, trigger, 0.0f}}};
    };
    // These strings must match the names used in the transitions below and by the code that sets
    // the triggers.
    for (const char* trigger : {"jumpEventStart", "qteHide", "playerLanded"})
        controller->parameters.push_back({trigger, engine::AnimatorParameterType::Trigger});
    controller->states.push_back({"Idle", nullptr, 1.0f, {}, {}});
    controller->states.push_back({"EventStart", start, 1.0f, {}, {}});
    controller->states.push_back(
        {"QteHide", engine::AnimationClip::Create("JumpEventQteHide", kQteHideSeconds), 1.0f, {}, {}});
    controller->states.push_back({"PlayerLanded", landed, 1.0f, {}, {}});
    // The states have no exits of their own. Leaving from any state lets each trigger cut in on
    // whatever is playing, so a landing does not have to wait for the slider's hide to end.
    controller->anyStateTransitions = {on("jumpEventStart", "EventStart"), on("qteHide", "QteHide"),
                                       on("playerLanded", "PlayerLanded")};
    // This object carries only the animator and is separate from the camera rig, which has its own
    // controller.
    auto* animator = engine::GameObject::Create("JumpEventCamera").AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return *animator;
}

// The ride's controller, wired before its hooks run: the ramp's lip starts the jump and the
// in-air trigger shows the tap bar.
void Ride(const std::shared_ptr<JumpEventSO>& tuning, const JumpEventRideScreen& screen,
          JumpEventRewardsMarks& marks, engine::Animator& camera, CameraController& cameraController,
          engine::Transform& lip, engine::Transform& landTarget, JumpRampTrigger& ramp,
          JumpInAirTrigger& inAir) {
    engine::GameObject& object = engine::GameObject::Create("EventJumpQteController");
    object.SetActive(false);
    auto* ride = object.AddComponent<EventJumpQteController>();
    ride->jumpEventSO = tuning;
    ride->partsPresetSO = AssetLoader::Load<PartsPresetSO>("Tuning/PartsPreset");
    ride->qteConfigs = AssetLoader::Load<RideQteConfigsSO>("Tuning/RideQteConfigs");
    ride->mapsData = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    ride->menu = screen.screen;
    ride->marksController = engine::Handle<JumpEventRewardsMarks>(&marks);
    ride->cameraAnim = engine::Handle<engine::Animator>(&camera);
    ride->rideSweetSpotBar = screen.sweetSpotBar;
    ride->landQte = screen.landQte;
    ride->cameraController = engine::Handle<CameraController>(&cameraController);
    ride->tutorialMenu = screen.tutorial;
    // The controller gets clip names, not clips, so these must be the same constants that
    // EventCamera registers.
    ride->boxCollectedAnimation = kBoxCollectedClip;
    ride->playerLandedAnimClip = kPlayerLandedCameraClip;
    ride->eventStartCameraClip = kEventStartCameraClip;
    ride->speedText = screen.speedText;
    ride->distanceText = screen.distanceText;
    ride->playerTemplate = BikePrefab();
    ride->eventFailVignette = screen.failVignette;
    ride->startJumpPos = engine::Handle<engine::Transform>(&lip);
    ride->cameraLandPosTarget = engine::Handle<engine::Transform>(&landTarget);
    // Both listeners hold a handle to the controller, so a trigger that fires after it is
    // destroyed does nothing.
    engine::Handle<EventJumpQteController> self(ride);
    ramp.onBikeReached.AddPersistentListener(*ride, "OnRampLip", [self] {
        if (auto* r = self.Get()) r->OnRampLip();
    });
    inAir.onBikeDescending.AddPersistentListener(*ride, "OnInAir", [self] {
        if (auto* r = self.Get()) r->OnInAir();
    });
    // Must stay last: activating the object lets the controller's hooks run, and by then they need
    // the fields and both listeners in place.
    object.SetActive(true);
}

void JumpEvent(engine::Scene&) {
    const JumpEventRoad course = BuildJumpEventRoad();
    // The reason has already been logged by the road builder. Past this check the geometry and the
    // lip are both set and `lips` is not empty, which the next lines rely on.
    if (!course.road) {
        engine::Debug::LogError("[JumpEvent] the scene is empty");
        return;
    }
    const maps::MapGeometry& geometry = *course.geometry;
    const maps::TriggerPose& lipPose = geometry.lips.front();
    engine::Transform& lip = *course.lip;
    // Starts at the lip's pose as a separate object, so it can be moved to the landing place
    // without shifting the lip.
    engine::GameObject& landTarget = engine::GameObject::Create("CameraLandPosTarget");
    landTarget.transform().SetPositionAndRotation(lipPose.position, lipPose.rotation);

    // Across the road up to the lip, so that the bike meets it on the ramp's last metres.
    engine::GameObject& rampObject = engine::GameObject::Create("RampTrigger");
    const engine::Vector3 ahead = lip.forward();
    // The box is 1.5 deep, so moving its centre back by 0.75 puts its front face exactly at the
    // lip. On a level lip, raising a 3-high box by 1 makes it reach from 0.5 below the lip to 2.5
    // above, so the bike cannot slip under it.
    rampObject.transform().SetPositionAndRotation(
        lipPose.position - ahead * (kRampTriggerDepth * 0.5f) + engine::Vector3::up() * 1.0f,
        lipPose.rotation);
    auto* rampBox = rampObject.AddComponent<engine::BoxCollider>();
    rampBox->SetSize({geometry.roadWidth, 3.0f, kRampTriggerDepth});
    // As a trigger it reports the bike without stopping it.
    rampBox->SetIsTrigger(true);
    auto* ramp = rampObject.AddComponent<JumpRampTrigger>();

    // This object gets no collider; it works from the ramp trigger, the ground mask and a height,
    // so the ramp must exist first.
    auto* inAir = engine::GameObject::Create("InAirTrigger").AddComponent<JumpInAirTrigger>();
    inAir->ramp = engine::Handle<JumpRampTrigger>(ramp);
    inAir->groundLayer = RideGroundMask();
    inAir->triggerHeight = kInAirTriggerHeight;

    auto tuning = AssetLoader::Load<JumpEventSO>("Tuning/JumpEvent");
    // The rig is made before `Camera::main()` is read below, so that its camera can be the one
    // handed to the marks.
    CameraController& cameraController = CreateRaceCameraRig();
    engine::Animator& camera = EventCamera();
    JumpEventRewardsMarks& marks = CreateJumpEventMarks(course, tuning, engine::Camera::main());
    // Takes the tuning by reference, so the asset has to be loaded by this point.
    LandingParticles(*tuning);
    CreateCountdownOverlay();
    const JumpEventRideScreen screen = BuildJumpEventRideScreen(tuning);
    Ride(tuning, screen, marks, camera, cameraController, lip, landTarget.transform(), *ramp, *inAir);
}

}  // namespace

// Has to run before the scene is loaded. The templates are registered at once and only the scene's
// building waits for the load, so marks can also be made outside this scene, over any road from
// BuildJumpEventRoad.
void RegisterJumpEventScene() {
    engine::RegisterPrefabResource(kJumpEventMarkPath, MarkTemplate());
    engine::RegisterPrefabResource(kJumpEventMarkCratePath, CrateTemplate());
    engine::SceneManager::RegisterScene(kJumpEventScene, JumpEvent);
}

}  // namespace content
