/*
 * Builds what rides on the bike: cranks and pedals, the rider with bones and animation, the gravel
 * spray and the sounds. AddRiderAndRideEffects creates the transforms first and then the
 * components that point at them, and leaves the rider and the sound controller in the hub for
 * later steps. The ragdoll template and the seated rider get their skeleton from the same
 * function, so their bones correspond. The animation graph is built once and shared by all riders.
 */
#include "content/prefabs/RiderParts.h"

#include "content/prefabs/PrefabChild.h"
#include "content/prefabs/RideLayers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/EngineSoundKit.h"
#include "engine/core/GameObject.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/effects/PlayerFxController.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/RagdollObjects.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/sound/PlayerSoundController.h"
#include "game/services/sound/FxPlayerList.h"
#include "game/services/sound/SoundKeeper.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {

namespace {

// The crank's rest angle: the crank arms a quarter turn from level.
constexpr float kCrankRest = 45.0f;
constexpr float kCrankArm = 0.17f;

// The eleven bones under `parent`: hips, chest and head up the spine, the arms from the
// chest, the legs from the hips.
void Bones(Transform& parent, RagdollObjects& bones) {
    // Each offset is relative to the parent bone. The head, for example, ends up 0.3 + 0.35 = 0.65
    // above the hips and 0.15 + 0.1 = 0.25 in front of them. Left is negative x.
    Transform& hips = Child(parent, "pilotHips", {0.0f, 0.0f, 0.0f});
    Transform& chest = Child(hips, "pilotChest", {0.0f, 0.3f, 0.15f});
    bones.pilotHips = &hips;
    bones.pilotChest = &chest;
    bones.pilotHead = &Child(chest, "pilotHead", {0.0f, 0.35f, 0.1f});
    Transform& leftArm = Child(chest, "pilotLeftArm", {-0.2f, 0.25f, 0.0f});
    bones.pilotLeftArm = &leftArm;
    bones.pilotLeftForeArm = &Child(leftArm, "pilotLeftForeArm", {0.0f, -0.1f, 0.25f});
    Transform& rightArm = Child(chest, "pilotRightArm", {0.2f, 0.25f, 0.0f});
    bones.pilotRightArm = &rightArm;
    bones.pilotRightForeArm = &Child(rightArm, "pilotRightForeArm", {0.0f, -0.1f, 0.25f});
    Transform& leftUpper = Child(hips, "pilotLeftUpperLeg", {-0.1f, -0.05f, 0.05f});
    bones.pilotLeftUpperLeg = &leftUpper;
    bones.pilotLeftLeg = &Child(leftUpper, "pilotLeftLeg", {0.0f, -0.4f, 0.1f});
    Transform& rightUpper = Child(hips, "pilotRightUpperLeg", {0.1f, -0.05f, 0.05f});
    bones.pilotRightUpperLeg = &rightUpper;
    bones.pilotRightLeg = &Child(rightUpper, "pilotRightLeg", {0.0f, -0.4f, 0.1f});
}

// The bones hang straight from the root here, while on the bike they hang from RiderModel. A bone
// added to Bones appears in both.
void BuildRagdoll(GameObject& root) {
    root.SetLayer(layers::Bike);
    auto* bones = root.AddComponent<RagdollObjects>();
    Bones(root.transform(), *bones);
}

// The clip carries the state's name. The state has no transitions yet; the caller adds them.
engine::AnimatorStateDefinition State(const char* name, float seconds, bool loop) {
    engine::AnimatorStateDefinition s;
    s.name = name;
    s.clip = engine::AnimationClip::Create(name, seconds, loop);
    return s;
}

// Leaves the state as soon as the int parameter "jump" equals the value. No exit time is set, so
// the running clip may be cut short.
engine::AnimatorTransition OnJump(const char* to, int value) {
    engine::AnimatorTransition t;
    t.destination = to;
    t.conditions.push_back({engine::AnimatorCondition::Mode::Equals, "jump", static_cast<float>(value)});
    return t;
}

// Needs no parameter: exit time 1 is the end of the clip's first pass, so the clip plays once in
// full.
engine::AnimatorTransition AtEnd(const char* to) {
    engine::AnimatorTransition t;
    t.destination = to;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return t;
}

// One sound player on its own source, playing `clip` of the bike's sound list.
FxPlayerList& Sound(Transform& parent, const char* name, const char* clip,
                    const std::shared_ptr<SoundKeeper>& keeper, FxPlayerList::TriggerType trigger,
                    bool looped) {
    Transform& t = Child(parent, name, Vector3::zero());
    auto* source = t.gameObject().AddComponent<engine::AudioSource>();
    // The player's trigger type decides when the sound begins, so the source must not start by
    // itself.
    source->SetPlayOnAwake(false);
    auto* player = t.gameObject().AddComponent<FxPlayerList>();
    player->soundKeeper = keeper;
    player->clipNameToPlay = clip;
    player->triggerType = trigger;
    player->playLooped = looped;
    player->useCustomAudioSource = true;
    player->customAudioSource = source;
    return *player;
}

// Needs hub.bicycleCode set. All twelve players share one keeper, and each has its own object and
// source, so that any of them can be silenced or hidden alone.
void AddSounds(GameObject& root, PlayerController& hub) {
    // Off until the sound controller's start switches it on for the controlled bike: a
    // replayed bike never plays a sound, not even for its first frame.
    Transform& sounds = Child(root.transform(), "Sounds", Vector3::zero());
    // Switched off before any player is added: the WhenEnabled ones would otherwise be enabled
    // while the bike is still being built.
    sounds.gameObject().SetActive(false);
    auto keeper = SoundKeeper::Load(kBikeSoundsPath);
    using Trigger = FxPlayerList::TriggerType;
    auto* controller = root.AddComponent<PlayerSoundController>();
    controller->audioConfigSO = AssetLoader::Load<AudioConfigSO>("Tuning/AudioConfig");
    controller->bicycleCode = hub.bicycleCode;
    controller->player = &hub;
    controller->soundsParent = &sounds.gameObject();
    // The brake's loop runs while its object is shown (a skid); the surfaces, the chain and
    // the pedalling loop from the start, the wind and ambience from the controller's start.
    FxPlayerList& brake = Sound(sounds, "brakeSound", "brake", keeper, Trigger::WhenEnabled, true);
    // Its own switch, apart from the parent's: turning the sounds on does not start the brake
    // loop.
    brake.gameObject().SetActive(false);
    controller->brakeSound = &brake;
    controller->dirtSound = &Sound(sounds, "dirtSound", "dirt", keeper, Trigger::WhenEnabled, true);
    controller->grassSound = &Sound(sounds, "grassSound", "grass", keeper, Trigger::WhenEnabled, true);
    controller->woodSound = &Sound(sounds, "woodSound", "wood", keeper, Trigger::WhenEnabled, true);
    controller->enviroWind = &Sound(sounds, "enviroWind", "wind", keeper, Trigger::Manually, true);
    controller->ambientWind = &Sound(sounds, "ambientWind", "ambient_wind", keeper, Trigger::Manually, true);
    controller->ambientBirds = &Sound(sounds, "ambientBirds", "birds", keeper, Trigger::Manually, true);
    controller->ambientCrowd = &Sound(sounds, "ambientCrowd", "crowd", keeper, Trigger::Manually, true);
    FxPlayerList& chain = Sound(sounds, "bikeChain", "chain", keeper, Trigger::WhenEnabled, true);
    controller->bikeChain = &chain;
    // Sits on the chain's object, beside the chain's source, and so is switched on and off with
    // it.
    controller->engineSound = chain.gameObject().AddComponent<engine::EngineSoundKit>();
    controller->engineSound->SetRpmLimit(120.0f);
    // The frame's knocks: any contact of the bike's own collider.
    auto* contacts = root.AddComponent<DetectCollision>();
    // Played once per trigger rather than looped. It listens to the contacts component on the
    // root, because the frame's collider is there and not on the sound's own object.
    FxPlayerList& collision =
        Sound(sounds, "bikeCollision", "collision", keeper, Trigger::DetectCollision, false);
    collision.collisionTriggerTag = "Untagged";
    collision.colliders.emplace_back(contacts);
    controller->bikeCollision = &collision;
    controller->bikeLandedSound =
        &Sound(sounds, "bikeLandedSound", "landed", keeper, Trigger::Manually, false);
    controller->pedalingSound =
        &Sound(sounds, "pedalingSound", "pedaling", keeper, Trigger::WhenEnabled, true);
    hub.playerSoundController = controller;
}

}  // namespace

// Built on the first call and handed out as const, since every rider's animator uses this one
// object. The graph runs from Riding to JumpStart, on to one of the landings, and back to Riding
// after 0.5 or 0.9 seconds. A landing can be reached only through JumpStart.
std::shared_ptr<const engine::AnimatorController> RiderAnimatorController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Rider";
        using Type = engine::AnimatorParameterType;
        for (const char* name : {"speed", "x", "y", "bodyAnimSpeed"})
            c->parameters.push_back({name, Type::Float});
        c->parameters.push_back({"jump", Type::Int});
        auto riding = State("Riding", 1.0f, true);
        // Ties the pace of the riding clip to a parameter, so the body's movement can follow the
        // pedalling; the other states have no such link.
        riding.speedParameter = "bodyAnimSpeed";
        riding.transitions.push_back(OnJump("JumpStart", biker_logic_mecanim::kJumpStart));
        // Has no transition at its end, so however long the flight lasts beyond 0.4 seconds, the
        // rider stays here until a landing value arrives.
        auto start = State("JumpStart", 0.4f, false);
        start.transitions.push_back(OnJump("SoftLanding", biker_logic_mecanim::kSoftLanding));
        start.transitions.push_back(OnJump("HardLanding", biker_logic_mecanim::kHardLanding));
        auto soft = State("SoftLanding", 0.5f, false);
        // If "jump" still held the take-off value on the return to Riding, the jump would start
        // again at once.
        soft.transitions.push_back(AtEnd("Riding"));
        auto hard = State("HardLanding", 0.9f, false);
        hard.transitions.push_back(AtEnd("Riding"));
        // The states are copied in, so their transitions must be complete by now. Destinations are
        // matched by name, and renaming a state means changing each transition that leads to it.
        c->states = {riding, start, soft, hard};
        c->defaultState = "Riding";
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

const engine::Prefab& RiderRagdollPrefab() {
    static const engine::Prefab prefab{"RiderRagdoll", BuildRagdoll, true};
    return prefab;
}

// The hub must already hold bicycleCode, with its lean, sway and handlebar transforms, as well as
// input and jumpController, because their values are copied here. AddBikeLook must come
// afterwards, as it reads the bikeAnim set below.
void AddRiderAndRideEffects(GameObject& root, PlayerController& hub) {
    bicycle_code& bike = *hub.bicycleCode;
    Transform& lean = *bike.bikeRot;
    Transform& sway = *bike.bikePedalsAnimRot;
    Transform& handlebar = *bike.steeringWheel;

    // The cranks turn in the frame, under the seat; the feet's targets are on the pedals.
    Transform& crank = Child(lean, "crank", {0.0f, -0.45f, 0.0f});
    // The same angle goes into destinationPedalsRot further down, so the cranks begin at their
    // destination and have no turn to make at the start.
    crank.SetLocalEulerAngles({kCrankRest, 0.0f, 0.0f});
    // The pedals mirror each other through the axle. At 45 degrees an arm of 0.17 puts the right
    // one about 0.12 below the axle and the left one as far above it.
    Transform& pedalRight = Child(crank, "pedalRight", {0.1f, -kCrankArm, 0.0f});
    Transform& pedalLeft = Child(crank, "pedalLeft", {-0.1f, kCrankArm, 0.0f});
    // The targets sit on the pedals and grips with no movement code of their own: feet follow the
    // cranks, hands follow the steering.
    Transform& rightFoot = Child(pedalRight, "IK_rightLegTarget", Vector3::zero());
    Transform& leftFoot = Child(pedalLeft, "IK_leftLegTarget", Vector3::zero());
    Transform& rightGrip = Child(handlebar, "IK_rightHandTarget", {0.3f, 0.0f, 0.0f});
    Transform& leftGrip = Child(handlebar, "IK_leftHandTarget", {-0.3f, 0.0f, 0.0f});
    // Hung on the root and not on the lean, so the point six units ahead does not swing sideways
    // when the bike leans.
    Transform& gaze = Child(root.transform(), "camPoint", {0.0f, 1.0f, 6.0f});

    // The rider sways with the cranks under the lean; the model with its bones under it.
    Transform& riderT = Child(sway, "Rider", {0.0f, 0.1f, -0.1f});
    Transform& model = Child(riderT, "RiderModel", Vector3::zero());
    auto* ownBones = model.gameObject().AddComponent<RagdollObjects>();
    Bones(model, *ownBones);
    // The crank's sway marker: its own object, not the physics' centre of mass.
    Transform& swayMarker = Child(riderT, "pedalsSwayMarker", Vector3::zero());

    // After the ground test in the physics step.
    auto* pedals = root.AddComponent<PlayerStateController>();
    pedals->player = &hub;
    pedals->pedalLeft = &pedalLeft;
    pedals->pedalRight = &pedalRight;
    pedals->pedalsParent = &crank;
    pedals->riderTransform = &riderT;
    pedals->centerOfMass = &swayMarker;
    pedals->destinationPedalsRot = kCrankRest;

    auto* animator = riderT.gameObject().AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(RiderAnimatorController());
    auto* rider = riderT.gameObject().AddComponent<biker_logic_mecanim>();
    rider->playerController = &hub;
    rider->playerStateController = pedals;
    rider->playerInput = hub.input;
    rider->myAnimator = animator;
    rider->camPoint = &gaze;
    rider->IK_rightHandTarget = &rightGrip;
    rider->IK_leftHandTarget = &leftGrip;
    rider->IK_rightLegTarget = &rightFoot;
    rider->IK_leftLegTarget = &leftFoot;
    // This is the template; building the bike creates no ragdoll object.
    rider->ragDoll = RiderRagdollPrefab();
    rider->bikeStatusCrashed = &bike;
    // The seated rider's bones, laid out like the ragdoll's, so a pose can be carried from one to
    // the other bone by bone.
    rider->playerRagdollObjects = ownBones;
    hub.bikeAnim = rider;

    // The spray behind the rear wheel, hidden until it rides over gravel.
    Transform& spray = Child(root.transform(), "GravelSpray", {0.0f, -0.9f, -0.7f});
    spray.SetLocalScale({1.0f, 0.3f, 0.6f});
    spray.gameObject().AddComponent<engine::ParticleSystem>();
    // The effects controller holds the object itself, not the particle system, and so can show it
    // again.
    spray.gameObject().SetActive(false);
    auto* fx = root.AddComponent<PlayerFxController>();
    fx->gravelFx = &spray.gameObject();
    fx->jumpController = hub.jumpController;
    fx->playerController = &hub;
    // Gravel alone, unlike the ground mask, which also takes in road and open ground.
    fx->gravelCollisionLayer = engine::LayerMask::Of({layers::Gravel});

    AddSounds(root, hub);
}

}  // namespace content
