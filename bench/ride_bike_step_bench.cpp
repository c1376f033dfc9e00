// Ride step cost: two template bikes (physics, hub, ground test) on the bike test course,
// and the race frame's rider, sounds and spray (each frame) with the pedalling (each step)
// on top of it,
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

#include "bench/BareBikeRig.h"
#include "bench/RideRig.h"
#include "engine/animation/Animator.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/effects/PlayerFxController.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/sound/PlayerSoundController.h"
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

BENCHMARK_TEMPLATE(BM_Step, RideRig)->Name("RideTwoBikeStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiderFrame)
    ->Name("RiderSoundsPedalsTwoBikeFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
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
    PrintCounts();
    benchmark::Shutdown();
    return 0;
}
