/*
 * Sets up a course for trying out the bike: the chosen map, a bike, the race camera, a panel of
 * touch controls and seven restart points. RideTest runs when the registered scene is loaded and
 * reads the map name held by MapChoice, so SetRideTestMap takes effect at the next load. A map
 * that fails to build is logged and ends the setup early, before the bike is spawned and before
 * the game state is changed.
 */
#include "content/scenes/RideTestScene.h"

#include <memory>
#include <vector>

#include "content/maps/MapLibrary.h"
#include "content/maps/MapScenes.h"
#include "content/prefabs/BikePrefab.h"
#include "content/scenes/HoldButton.h"
#include "content/scenes/RaceCameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/data/PartType.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/testtools/ManualJoystickController.h"
#include "game/ride/testtools/RestartPlayerPoints.h"
#include "game/ride/track/GameController.h"

namespace content {

namespace {

using namespace hold_buttons;

const std::string kDefaultMap = "Map_0";
std::string& MapChoice() {
    static std::string map = kDefaultMap;
    return map;
}
// The variable exists for its initializer, which registers the reset while statics are being
// initialized. A reset puts the map back to the default.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { MapChoice() = kDefaultMap; });

// The statistics of the stock parts (part 0 of every type at level 1), worked out on the
// opponent's configuration, which the test course does not use. Filled at the first frame:
// while the scene is being built the parameters' holder is not up yet.
std::shared_ptr<PartsPresetSO> StockPreset() {
    // The preset is returned before its fields are filled. The queued task holds its own shared
    // pointer, so the object stays alive until the task has run, and readers have to wait for
    // that.
    auto preset = std::make_shared<PartsPresetSO>();
    engine::MainThreadDispatcher::Enqueue([preset] {
        // Counts the types from the value of crankset, so that one has to stay the last entry of
        // PartType.
        constexpr std::size_t kTypes = static_cast<std::size_t>(PartType::crankset) + 1;
        // Round brackets matter: they give kTypes copies of 0 and of 1, where braces would give a
        // two-element list. The calculation has to come before GetConfig, whose object is then
        // read for the results.
        PlayerParameters::CalculateEnemyParameters(std::vector<int>(kTypes, 0), std::vector<int>(kTypes, 1));
        auto stats = PlayerParameters::GetConfig(false);
        preset->legsPower = stats->GetLegsPower();
        preset->maxSpeed = stats->GetBaseMaxSpeed();
        preset->speedLossOnTurn = stats->GetSpeedLossOnTurn();
        preset->mass = stats->mass;
        preset->brakesPower = stats->GetBrakesPower();
        preset->damper = stats->GetDamper();
        preset->maxSteeringAngle = stats->GetMaxSteeringAngle();
    });
    return preset;
}

// The test panel on its own canvas.
void BuildPanel() {
    engine::Canvas& canvas = engine::ui::CreateCanvas("RideTestPanel");
    engine::GameObject& volumeObject = engine::GameObject::Create("PostProcess");
    auto* volume = volumeObject.AddComponent<engine::PostProcessVolume>();
    volume->SetFloat("ChromaticAberration.intensity", 0.0f);

    engine::RectTransform& root = engine::ui::CreateStretched("Panel", canvas.transform());
    // Inactive while it is being put together, so the tools' hooks first run at the
    // SetActive(true) below, when the controls and texts are assigned.
    root.gameObject().SetActive(false);
    auto* tools = root.gameObject().AddComponent<ManualJoystickController>();
    tools->postProcess = volume;

    engine::RectTransform& toggleRect = engine::ui::CreateRect("AutoRide", root, {220.0f, 80.0f});
    toggleRect.gameObject().AddComponent<engine::Image>();
    auto* toggle = toggleRect.gameObject().AddComponent<engine::Toggle>();
    engine::Handle<ManualJoystickController> self(tools);
    toggle->onValueChanged.AddPersistentListener(*tools, "SetAutoride", [self](bool on) {
        if (auto* t = self.Get()) t->SetAutoride(on);
    });
    tools->autoRideToggle = toggle;

    using T = ManualJoystickController;
    HoldButton("Left", root, Side::Left, 0, *tools, &T::OnTurnLeft, &T::OnTurnLeftOff);
    HoldButton("Right", root, Side::Left, 1, *tools, &T::OnTurnRight, &T::OnTurnRightOff);
    HoldButton("Brake", root, Side::Right, 1, *tools, &T::OnBrake, &T::OnStopBrake);
    engine::Image& accelerate =
        HoldButton("Accelerate", root, Side::Right, 0, *tools, &T::OnAccelerate, &T::OnStopAccelerate);
    tools->buttonsAccelerate = {&accelerate.gameObject()};
    // Only the first entry names std::pair; the list's type is deduced from it. The init capture
    // copies the method pointer, since a structured binding could not be captured directly before
    // C++20.
    for (auto [name, action] : {std::pair{"Trick", &T::OnMakeTrick}, {"Slide", &T::OnSlide}}) {
        engine::Button& button = engine::ui::CreateButton(name, root, {160.0f, 60.0f});
        button.onClick.AddPersistentListener(*tools, name, [self, action = action] {
            if (auto* t = self.Get()) (t->*action)();
        });
    }
    tools->brakingStatsText = &engine::ui::CreateText("BrakeStats", root, {}, {600.0f, 200.0f});
    root.gameObject().SetActive(true);
}

// Seven starts: the map's own, then six spread along the course, each facing the course
// and with a marker of its own.
void BuildStarts(const maps::MapGeometry& geometry) {
    engine::GameObject& object = engine::GameObject::Create("RestartPlayerPoints");
    object.SetActive(false);
    auto* points = object.AddComponent<RestartPlayerPoints>();
    const auto& course = geometry.controlPoints;
    for (int i = 0; i < RestartPlayerPoints::kKeys; ++i) {
        engine::GameObject& start = engine::GameObject::Create("TestStart_" + std::to_string(i + 1));
        // The first start is the map's own, and with fewer than two control points the others fall
        // back to it too.
        if (i == 0 || course.size() < 2) {
            start.transform().SetPositionAndRotation(geometry.starts.front(), geometry.startRotation);
        } else {
            // Multiplying before dividing spreads the starts evenly: 70 points give the indices
            // 10, 20 and so on to 60. With few points the last index can be reached (7 points and
            // i = 6 give 6); next then equals at, and the start keeps its rotation because there
            // is no point ahead to face.
            const std::size_t at = course.size() * static_cast<std::size_t>(i) / RestartPlayerPoints::kKeys;
            const std::size_t next = std::min(at + 1, course.size() - 1);
            // The target is brought to the start's own height, so the start turns towards the
            // course without tilting up or down a slope.
            engine::Vector3 ahead = course[next];
            ahead.y = course[at].y;
            start.transform().SetPosition(course[at]);
            if (next != at) start.transform().LookAt(ahead);
        }
        points->spawnPoints.push_back(&start.transform());
        engine::GameObject& marker = engine::GameObject::Create("TestStartMap_" + std::to_string(i + 1));
        marker.transform().SetPosition(start.transform().position());
        points->maps.push_back(&marker);
    }
    points->partsPresets = {StockPreset(), AssetLoader::Load<PartsPresetSO>("Tuning/PartsPreset")};
    object.SetActive(true);
}

void RideTest(engine::Scene&) {
    maps::BuiltMap built = maps::BuildMap(MapChoice());
    // The starts are checked too, because front() is called on them below and in BuildStarts,
    // which needs at least one entry.
    if (!built.geometry || built.geometry->starts.empty()) {
        for (const auto& e : built.errors) engine::Debug::LogError("[RideTest] " + e);
        engine::Debug::LogError("[RideTest] the map " + MapChoice() + " does not build; the course is empty");
        return;
    }
    const maps::MapGeometry& geometry = *built.geometry;
    maps::BuildMapObjects(geometry);
    PlayerController& hub = SpawnBike(geometry.starts.front(), geometry.startRotation);
    if (bicycle_code* physics = hub.bicycleCode.Get()) physics->SetEnabled(true);
    CreateRaceCameraRig();
    BuildPanel();
    BuildStarts(geometry);
    // The course has no countdown: the ride is on from the first frame.
    GameController::gameState = GameState::GameStarted;
}

}  // namespace

void RegisterRideTestScene() { engine::SceneManager::RegisterScene("RideTest", RideTest); }

void SetRideTestMap(std::string sceneName) { MapChoice() = std::move(sceneName); }
// The reference stays valid for the run and shows later changes of the choice.
const std::string& RideTestMap() { return MapChoice(); }

}  // namespace content
