// Ride step cost: two template bikes (physics, hub, ground test) on the bike test course,
// the race frame's rider, sounds and spray (each frame) with the pedalling (each step)
// on top of it, and the race overlay's frame of a duel (texts, both watchers, both riders'
// cards and markers),
// with an input that visits every branch of the physics, beside the bare two-bike rig of
// engine_physics_bench (a body on two wheels, nothing of the ride). Prints the step time,
// its share of the 20 ms physics step, the ratio to the bare rig, and the queries and
// maximum-speed readings a bike makes each step.
//
// For a count of instructions per step that does not depend on the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*StepLoop*'
//       build/release/bench/ride_bike_step_bench --steps=2000 --rig=ride
// (one command line; --rig=bare for the bare rig) then divide the "Collected" Ir by 2000.
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "bench/BareBikeRig.h"
#include "bench/RideRig.h"
#include "content/scenes/RaceHud.h"
#include "content/scenes/RaceStanding.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/geometry/Spline.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/camera/CameraController.h"
#include "game/ride/effects/PlayerFxController.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/hud/RaceHudSources.h"
#include "game/ride/hud/UIController.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/sound/PlayerSoundController.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/DirectionChecker.h"
#include "game/ride/track/GameController.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "game/services/sound/FxPlayerList.h"

namespace {

using namespace bench_rig;

template <class Rig>
void BM_Step(benchmark::State& state) {
    Rig rig(kBikes);
    for (int i = 0; i < 50; ++i) rig.Step();  // settle
    for (auto _ : state) rig.Step();
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One race frame at 60 frames a second for the two bikes, timed without the physics: the
// rider's animator inputs, jump status and IK pass, its animator, the ride sounds with
// their twelve players and the spray, each frame; the pedalling in 5 frames of 6 (50
// physics steps a second). The physics steps between frames run untimed, so that the
// bikes ride, jump and brake through the timeline.
struct RiderParts {
    biker_logic_mecanim* rider;
    engine::Animator* animator;
    PlayerStateController* pedals;
    PlayerSoundController* sounds;
    PlayerFxController* fx;
    std::vector<FxPlayerList*> players;
};

void BM_RiderFrame(benchmark::State& state) {
    RideRig rig(kBikes);
    std::vector<RiderParts> parts;
    for (PlayerController* hub : rig.bikes) {
        RiderParts p{hub->bikeAnim.Get(),
                     hub->bikeAnim->myAnimator.Get(),
                     hub->bikeAnim->playerStateController.Get(),
                     hub->playerSoundController.Get(),
                     hub->GetComponent<PlayerFxController>(),
                     {}};
        for (FxPlayerList* f : hub->gameObject().GetComponentsInChildren<FxPlayerList>(true))
            p.players.push_back(f);
        parts.push_back(p);
    }
    for (int i = 0; i < 50; ++i) rig.Step();
    const float frame = 1.0f / 60.0f;
    int frames = 0;
    for (auto _ : state) {
        const bool stepFrame = frames++ % 6 != 5;
        if (stepFrame) rig.Step();
        auto begin = std::chrono::steady_clock::now();
        for (RiderParts& p : parts) {
            if (stepFrame) p.pedals->FixedUpdate();
            p.rider->Update();
            p.sounds->Update();
            for (FxPlayerList* f : p.players) f->Update();
            p.fx->Update();
            p.animator->StepAnimator(frame);
            p.rider->OnAnimatorIK(0);
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The race overlay's frame of a duel of the two bikes at 60 frames a second, timed alone:
// the match clock's tick, the speed (rewritten on every 10th frame), the wrong-way check of
// the own bike, the race places with both cards, and both markers projected through the
// race camera. The bikes ride untimed between frames, as in the rider frame.
class BenchDuel : public DuelCardSource {
public:
    std::optional<RiderCardInfo> Opponent() const override { return RiderCardInfo{"Rival", nullptr, 1200}; }
    std::shared_ptr<engine::Sprite> PlayerAvatar() const override { return nullptr; }
};

void BM_HudFrame(benchmark::State& state) {
    RideRig rig(kBikes);
    RaceHudSources::Duel() = std::make_shared<BenchDuel>();
    const Vector3 start = RideRig::Start(0);
    engine::SceneManager::RegisterScene("HudBench", [start](engine::Scene&) {
        std::vector<Vector3> points;
        for (int i = -2; i < 60; ++i)
            points.push_back({start.x + 3.0f, start.y, start.z + 10.0f * static_cast<float>(i)});
        engine::GameObject& course = engine::GameObject::Create("Spline");
        course.AddComponent<engine::Spline>()->SetLocalControlPoints(std::move(points));
        course.AddComponent<CurrentSpline>();
        engine::GameObject::Create("Finish").AddComponent<GameFinishedCollision>();
        engine::GameObject& eye = engine::GameObject::Create("RaceCamera");
        eye.transform().SetPosition({start.x + 3.0f, start.y + 3.0f, start.z - 8.0f});
        auto* race = eye.AddComponent<CameraController>();
        race->cam = eye.AddComponent<engine::Camera>();
        content::RegisterHudSprites();
        engine::Canvas& overlay = engine::ui::CreateCanvas("RaceOverlay", 10);
        auto* ui = overlay.gameObject().AddComponent<UIController>();
        const content::RaceHudParts hud = content::BuildRaceHud(*ui);
        content::BuildRaceStanding(hud.canvas, hud.clock);
    });
    // A duel: the overlay leaves the cards to the duel and its clock to the match's clock.
    NetworkClient::IsOnlineGame = true;
    engine::SceneManager::LoadScene("HudBench", engine::LoadSceneMode::Additive);
    rig.engine->RunFrames(2);
    auto* ui = engine::FindObjectOfType<UIController>();
    auto* direction = engine::FindObjectOfType<DirectionChecker>();
    auto* places = engine::FindObjectOfType<PlayersIndicatorsController>();
    PlayerController* own = PlayerController::Instance.Get();
    PlayerController* other = own == rig.bikes[0] ? rig.bikes[1] : rig.bikes[0];
    PlayersIndicatorsController::InitializeIndicator(*own, false);
    PlayersIndicatorsController::InitializeIndicator(*other, true);
    rig.engine->RunFrames(2);
    places->canUpdate = true;
    GameController::gameState = GameState::GameStarted;
    if (!ui || !direction || !places || !places->playerIndicator || !places->opponentIndicator ||
        !places->opponentIndicator->playerController) {
        state.SkipWithError("the overlay is not wired to the two bikes");
        return;
    }
    InGamePlayerIndicator* cards[] = {places->playerIndicator.Get(), places->opponentIndicator.Get()};
    // The engine's frame count stands still while the rig steps by hand: the texts' every
    // 10th frame is played by the interval, 1 on those frames and one that never divides the
    // count on the others.
    const int never = static_cast<int>(engine::Time::frameCount()) + 1;
    for (int i = 0; i < 50; ++i) rig.Step();
    int frames = 0;
    float clock = 0.0f;
    for (auto _ : state) {
        const bool stepFrame = frames % 6 != 5;
        clock += 1.0f / 60.0f;
        ui->updateInterval = frames % 10 == 0 ? 1 : never;
        ++frames;
        if (stepFrame) rig.Step();
        auto begin = std::chrono::steady_clock::now();
        NetworkClientActions::OnUpdateGameTimer().Raise(clock);
        ui->Update();
        direction->Update();
        places->Update();
        for (InGamePlayerIndicator* card : cards) card->Update();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("opponent " + places->opponentIndicator->positionText + " at " +
                   engine::NumberFormat::Fixed(places->opponentIndicator->distance, 1) + " m");
}

BENCHMARK_TEMPLATE(BM_Step, RideRig)->Name("RideTwoBikeStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiderFrame)
    ->Name("RiderSoundsPedalsTwoBikeFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrame)->Name("RaceHudDuelFrame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Step, OurRig)->Name("BareTwoRigStep")->Unit(benchmark::kMicrosecond);

template <class Rig>
int RunFixed(int steps) {
    Rig rig(kBikes);
    for (int i = 0; i < 50; ++i) rig.Step();
    StepLoop(rig, steps);
    std::printf("%d steps of %d bikes done, speed %.3f m/s\n", steps, kBikes, rig.Speed());
    rig.Describe();
    return 0;
}

// Queries and maximum-speed readings over whole timelines.
void PrintCounts() {
    RideRig rig(kBikes);
    const int steps = kResetEvery * 8;
    for (PlayerController* hub : rig.bikes) hub->counters = {};
    double queries = 0, reads = 0, air = 0;
    for (int i = 0; i < steps; ++i) {
        rig.Step();
        for (PlayerController* hub : rig.bikes) air += hub->isOnGround() ? 0 : 1;
    }
    for (PlayerController* hub : rig.bikes) {
        queries += static_cast<double>(hub->counters.queries);
        reads += static_cast<double>(hub->counters.maxSpeedReads);
    }
    double perBikeStep = static_cast<double>(kBikes) * steps;
    std::printf(
        "a bike a step: %.2f ride queries (wheel placement, terrain ray, two sphere overlaps, air "
        "rays, dirt rays) beside the wheels' own 2 rays; %.2f GetMaxSpeed calls; %.1f %% of its steps "
        "in the air\n",
        queries / perBikeStep, reads / perBikeStep, air / perBikeStep * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
    int steps = 0;
    std::string rig = "ride";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--steps=", 8) == 0) {
            steps = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--rig=", 6) == 0) {
            rig = argv[i] + 6;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (steps > 0) return rig == "bare" ? RunFixed<OurRig>(steps) : RunFixed<RideRig>(steps);

    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    double ride = collector.microseconds["RideTwoBikeStep"];
    double bare = collector.microseconds["BareTwoRigStep"];
    if (ride > 0 && bare > 0) {
        std::printf(
            "\ntwo template bikes: %.2f us a step, %.3f %% of the 20 ms step (goal < 1 %%); bare two-rig "
            "step %.2f us; ratio %.2f\n",
            ride, ride / 20000.0 * 100.0, bare, ride / bare);
    }
    double riderFrame = collector.microseconds["RiderSoundsPedalsTwoBikeFrame/manual_time"];
    if (riderFrame > 0 && ride > 0) {
        const double frameMicros = 1e6 / 60.0;
        std::printf(
            "rider, sounds, spray and pedalling of two bikes: %.2f us a 60 fps frame, %.3f %% of the "
            "16.7 ms frame (goal < 1 %%), %.2f times the two-bike step; with 5/6 of that step: %.3f %% "
            "of the frame\n",
            riderFrame, riderFrame / frameMicros * 100.0, riderFrame / ride,
            (riderFrame + ride * 5.0 / 6.0) / frameMicros * 100.0);
    }
    double hudFrame = collector.microseconds["RaceHudDuelFrame/manual_time"];
    if (hudFrame > 0 && riderFrame > 0) {
        std::printf(
            "race overlay of a duel (texts, wrong-way check, places, two cards and markers): %.2f us a "
            "60 fps frame, %.3f %% of the 16.7 ms frame (goal < 2 %%), %.2f times the rider frame\n",
            hudFrame, hudFrame / (1e6 / 60.0) * 100.0, hudFrame / riderFrame);
    }
    PrintCounts();
    benchmark::Shutdown();
    return 0;
}
