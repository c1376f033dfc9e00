#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "content/prefabs/BikePrefab.h"
#include "content/scenes/JumpEventScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/JumpInAirTrigger.h"
#include "game/duel/jumpevent/JumpRampTrigger.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/track/GameController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

// The event course against the event's tuning: the fixed event bike ridden straight down
// the run-up at the event's throttle, its top speed raised sample by sample as the ride does,
// thrown off the lip with the jump the samples earned, and the straight distance from the
// lip to the touchdown measured.
namespace {

constexpr float kThrottle = 0.9f;
// The rider's jump starts only above this speed (km/h).
constexpr float kJumpMinimum = 20.0f;
constexpr int kMaxFrames = 60 * 60;
// The landing hill's length straight from the lip ("Maps/JumpEvent").
constexpr float kLandingHill = 100.0f;

struct Attempt {
    // Every sample's value, 0.01 to 1.
    float sample;
    // The tap misses the perfect window: the tuning's descend force is added.
    bool sloppyTap;
};

struct Outcome {
    float lipSpeed = 0.0f;
    std::optional<float> distance;
    float timeInAir = 0.0f;
    // From the in-air trigger (the tap bar shown) to the touchdown, game seconds.
    std::optional<float> tapBarLead;
};

// The run-up as the event ride drives it: heading held, throttle on, one sample each
// 1/(n+1) of the straight run-up.
class RunUp : public engine::Behaviour {
public:
    Attempt run{};
    JumpEventSO tuning;
    engine::Vector3 lip;
    float maxDistance = 0.0f;
    float yaw = 0.0f;
    int step = 1;
    float jumpValue = 0.0f;
    bool jumped = false;

    void Update() override {
        PlayerController* hub = PlayerController::Instance.Get();
        PlayerInput* input = PlayerInput::instance.Get();
        if (!hub || !input) return;
        engine::Rigidbody& body = *hub->GetPlayerRigidbody();
        if (!jumped) {
            const engine::Vector3 e = body.rotation().eulerAngles();
            body.MoveRotation(engine::Quaternion::Euler({e.x, yaw, e.z}));
            const int n = tuning.GetQteSteps();
            const float travelled = maxDistance - engine::Vector3::Distance(body.position(), lip);
            if (step <= n && travelled > maxDistance / static_cast<float>(n + 1) * static_cast<float>(step)) {
                auto stats = PlayerParameters::GetConfig(true);
                stats->SetMaxSpeedMultiplier(stats->maxSpeedMultiplier + (1.0f - tuning.GetBaseMaxSpeed()) /
                                                                             static_cast<float>(n) *
                                                                             run.sample);
                jumpValue += run.sample / static_cast<float>(n);
                ++step;
            }
        }
        input->rearBrakeOn = false;
        input->Vertical = kThrottle;
        input->Horizontal = 0.0f;
    }
};

class JumpCourse : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        content::RegisterPrefabs();
        content::RegisterJumpEventScene();
        FbRemoteConfig::longestJumpDifficultiesConfig = *AssetLoader::Load<LongestJumpDifficultiesConfig>(
            "RemoteDefaults/event_longest_jump_difficulties");
    }

    Outcome Ride(const Attempt& run) {
        engine::SceneManager::LoadScene(content::kJumpEventScene);
        Step(2);
        const JumpEventSO tuning = *AssetLoader::Load<JumpEventSO>("Tuning/JumpEvent");
        const auto maps = AssetLoader::Load<MapDataSO>("Tuning/MapData");
        const MapData& map = *maps->GetMap(6);
        // The scene's own ride has put the event bike at the start; the run-up here is the
        // test's, so that each sample's value is exact.
        auto* ride = engine::FindObjectOfType<EventJumpQteController>();
        engine::DestroyImmediate(&ride->gameObject());
        PlayerController& hub = *PlayerController::Instance;
        PlayerParameters::GetConfig(true)->SetMaxSpeedMultiplier(tuning.GetBaseMaxSpeed());
        GameController::gameState = GameState::GameStarted;
        Step(1);
        hub.bicycleCode->SetEnabled(true);
        hub.bicycleCode->bikeUnlocked = true;
        hub.bikeAnim->bikeUnlocked = true;

        const engine::Vector3 lip = engine::GameObject::Find("StartJumpPos")->transform().position();
        auto* driver = engine::GameObject::Create("RunUp").AddComponent<RunUp>();
        driver->run = run;
        driver->tuning = tuning;
        driver->lip = lip;
        driver->maxDistance = engine::Vector3::Distance(map.GetSpawnPoint(0), lip);
        driver->yaw = hub.GetPlayerRigidbody()->rotation().eulerAngles().y;

        Outcome outcome;
        auto* ramp = engine::FindObjectOfType<JumpRampTrigger>();
        ramp->onBikeReached.AddListener([&] {
            driver->jumped = true;
            outcome.lipSpeed = hub.PlayerSpeed;
            const float v = driver->jumpValue;
            hub.jumpController->SetDistanceToGroundCurveIndex(0);
            hub.bikeAnim->StartJump(true, 1.0f, false, tuning.GetQteJumpValue(v), tuning.GetQteFrontTorque(v),
                                    tuning.GetQteRearTorque(v));
        });
        std::optional<float> shownAt;
        engine::FindObjectOfType<JumpInAirTrigger>()->onBikeDescending.AddListener([&] {
            shownAt = static_cast<float>(engine::Time::time());
            if (run.sloppyTap) hub.bikeAnim->AddUpForce(tuning.descendForce);
        });
        auto landed = biker_logic_mecanim::OnPlayerLanded.Subscribe(
            [&](PlayerController&, engine::Vector3 at, float timeInAir) {
                if (!driver->jumped || outcome.distance) return;
                outcome.distance = engine::Vector3::Distance(lip, at);
                outcome.timeInAir = timeInAir;
                if (shownAt) outcome.tapBarLead = static_cast<float>(engine::Time::time()) - *shownAt;
            });
        engine().RunUntil([&] { return outcome.distance.has_value(); }, kMaxFrames);
        return outcome;
    }
};

std::string F1(float v) { return engine::NumberFormat::Fixed(v, 1); }

// From the best run-up to the worst: every sample perfect with a tap in the window, the same
// with a tap outside it, then weaker samples down to the least a sample gives.
TEST_F(JumpCourse, EveryRunUpJumpsAtTheLipAndBetterSamplesJumpFarther) {
    const auto difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    const Attempt attempts[] = {{1.0f, false}, {1.0f, true}, {0.8f, false}, {0.6f, false},
                                {0.3f, false}, {0.3f, true}, {0.01f, false}};
    std::optional<float> previous;
    for (const Attempt& attempt : attempts) {
        // Each attempt in a fresh engine, as each loads the event scene afresh.
        if (&attempt != attempts) SetUp();
        const Outcome o = Ride(attempt);
        std::string line =
            "sample " + F1(attempt.sample) + (attempt.sloppyTap ? ", tap outside" : ", tap inside") +
            ": lip " + F1(o.lipSpeed) + " km/h, " +
            (o.distance ? F1(*o.distance) + " m after " + F1(o.timeInAir) + " s" : "no landing") +
            (o.tapBarLead
                 ? ", tap bar " + engine::NumberFormat::Fixed(*o.tapBarLead, 2) + " s before touchdown"
                 : ", no tap bar");
        // Thresholds passed and thresholds held, by difficulty.
        std::map<std::string, std::pair<std::size_t, std::size_t>> passes;
        for (const auto& d : difficulties) {
            std::size_t passed = 0;
            for (int threshold : d.distances)
                if (o.distance && *o.distance > static_cast<float>(threshold)) ++passed;
            passes[d.difficulty] = {passed, d.distances.size()};
            line += "; " + d.difficulty + " passes " + std::to_string(passed);
        }
        RecordProperty("run " + engine::NumberFormat::Fixed(attempt.sample, 2) +
                           (attempt.sloppyTap ? " outside" : " inside"),
                       line);
        SCOPED_TRACE(line);
        // Even the slowest run-up reaches the lip fast enough for the rider to jump, and
        // every jump comes down on the landing hill.
        EXPECT_GT(o.lipSpeed, kJumpMinimum);
        ASSERT_TRUE(o.distance.has_value());
        EXPECT_GT(*o.distance, 0.0f);
        EXPECT_LT(*o.distance, kLandingHill);
        // The tap bar shows before every touchdown.
        EXPECT_TRUE(o.tapBarLead.has_value());
        if (previous) {
            EXPECT_LE(*o.distance, *previous);
        }
        // The thresholds follow the course: a perfect run passes every hard one, and weak
        // samples with a tap outside the window still win easy's first crate.
        if (attempt.sample == 1.0f && !attempt.sloppyTap) {
            ASSERT_GT(passes["hard"].second, 0u);
            EXPECT_EQ(passes["hard"].first, passes["hard"].second);
        }
        if (attempt.sample == 0.3f && attempt.sloppyTap) {
            EXPECT_GE(passes["easy"].first, 1u);
        }
        previous = o.distance;
    }
}

}  // namespace
