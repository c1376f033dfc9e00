/*
 * Sets up a whole jump event ride for tests: remote config, chosen difficulty, local backend, flat
 * road and a fully wired ride controller. SetUp prepares the global state, then a test calls
 * MakeController and steps the engine to start the ride. After the landing, Deliver carries the
 * backend's answer back into the game and LandingCalls tells how many calls were made. The config
 * and the current difficulty are static, so they are shared by whatever runs in the test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/BikePrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/FbFunctions.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "tests/game/duel/jumpevent/QteBarsTestSupport.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/sdk/LocalBackendRig.h"

namespace jump_test {

// The event map of these tests and its one difficulty's thresholds.
inline constexpr int kEventMap = 6;
inline const std::vector<std::int32_t> kDistances{30, 40, 50, 60};
// SetUp registers the prefab under this name and MakeController puts the same name into the
// tuning; the two have to match for the landing particles to be found.
inline constexpr const char* kParticlesTemplate = "Tests/JumpEvent/LandingParticles";

// Three difficulties of four crates each, the second chosen: its crates have the global
// indices 4 to 7.
inline void ChooseDifficulty() {
    LongestJumpDifficultiesConfig config;
    config.map_id = kEventMap;
    for (const char* name : {"easy", "medium", "hard"}) {
        LongestJumpDifficulty d;
        d.difficulty = name;
        d.distances = kDistances;
        for (int i = 0; i < 4; ++i) {
            LootboxData box;
            // The box names repeat in each difficulty, so a name alone doesn't tell which
            // difficulty a crate belongs to; its global index does, for example 1 * 4 + 2 = 6 for
            // crate_2 of medium.
            box.box_name = "crate_" + std::to_string(i);
            d.boxes.push_back(box);
        }
        config.difficulties.push_back(d);
    }
    FbRemoteConfig::longestJumpDifficultiesConfig = config;
    // The current difficulty and its id are separate statics. Both must point at entry 1, or
    // thresholds and crate indices would come from different difficulties.
    EventLongestJumpController::currentDifficulty = config.difficulties[1];
    EventLongestJumpController::currentDifficultyId = 1;
}

// The jump event's ride on a flat road: the lip 100 m ahead of the spawn point, the local
// backend answering the landing call.
class JumpRideTest : public ride_test::RideTest {
protected:
    // Order matters: the base set-up provides the engine that the backend rig is built on, and the
    // rig stands before FbFunctions is initialised.
    void SetUp() override {
        RideTest::SetUp();
        rig = std::make_unique<testing_support::LocalBackendRig>(engine());
        QEL::Firebase::Core::FbFunctions::Init();
        ChooseDifficulty();
        FlatRoad();
        engine::GameObject::Create("MenuController").AddComponent<MenuController>();
        engine::RegisterPrefabResource(kParticlesTemplate,
                                       engine::Prefab{"LandingParticles", [](engine::GameObject&) {}});
    }
    void TearDown() override { rig.reset(); }

    // The controller as the event scene holds it; its Start (the bike, the countdown) runs
    // with the next frame.
    EventJumpQteController& MakeController() {
        engine::Engine::ConstructionScope scope(engine());
        // ShippedTuning returns a copy of the loaded asset, so the particle template set below
        // doesn't leak into the asset itself. The controller and both bars share this one copy,
        // and a later change to it reaches all three.
        auto tuning = ShippedTuning();
        engine::Canvas& canvas = engine::ui::CreateCanvas("JumpEventRide");
        auto* screen = canvas.gameObject().AddComponent<MenuBase>();
        engine::GameObject& root = engine::GameObject::Create("EventJumpQteController");
        auto* c = root.AddComponent<EventJumpQteController>();
        tuning->landingParticleTemplate = kParticlesTemplate;
        c->jumpEventSO = tuning;
        c->partsPresetSO = AssetLoader::Load<PartsPresetSO>("Tuning/PartsPreset");
        c->qteConfigs = AssetLoader::Load<RideQteConfigsSO>("Tuning/RideQteConfigs");
        c->mapsData = std::make_shared<MapDataSO>();
        MapData map;
        // Must equal the config's map_id, as the start position is stored under this map.
        map.mapId = kEventMap;
        map.playerStartPositions = {{0.0f, 1.0f, 0.0f}};
        c->mapsData->maps.push_back(map);
        c->menu = engine::Handle<MenuBase>(screen);
        c->rideSweetSpotBar = engine::Handle<SweetSpotBar>(&MakeSweetSpot(engine(), tuning));
        c->landQte = engine::Handle<ClickQteBar>(&MakeTapBar(engine(), tuning));
        c->playerTemplate = content::BikePrefab();
        engine::GameObject& vignette = engine::GameObject::Create("EventFailVignette");
        c->eventFailVignette = engine::Handle<engine::GameObject>(&vignette);
        engine::GameObject& lip = engine::GameObject::Create("StartJumpPos");
        // At the spawn point's height and straight ahead of it, so the run-up is exactly 100 m.
        lip.transform().SetPosition({0.0f, 1.0f, 100.0f});
        c->startJumpPos = engine::Handle<engine::Transform>(&lip.transform());
        engine::GameObject& target = engine::GameObject::Create("CameraLandPosTarget");
        c->cameraLandPosTarget = engine::Handle<engine::Transform>(&target.transform());
        return *c;
    }
    // The landing call's answer reaches the game.
    void Deliver() {
        // The first frame lets the game send its call, RunAll then does the queued backend work,
        // and the second frame lets the game take in the result. Checking before that last Step
        // would be too early.
        Step();
        rig->workers->RunAll();
        Step();
    }
    std::size_t LandingCalls() const { return rig->backend->CallsTo("OnPlayerLandedInJumpEvent").size(); }

    std::unique_ptr<testing_support::LocalBackendRig> rig;
};

}  // namespace jump_test
