// Ride step cost: two template bikes (physics, hub, ground test) on the bike test course,
// with an input that visits every branch of the physics, beside the bare two-bike rig of
// engine_physics_bench (a body on two wheels, nothing of the ride). Prints the step time,
// its share of the 20 ms physics step, the ratio to the bare rig, and the queries and
// maximum-speed readings a bike makes each step.
//
// For a count of instructions per step that does not depend on the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*StepLoop*'
//       build/release/bench/ride_bike_step_bench --steps=2000 --rig=ride
// (one command line; --rig=bare for the bare rig) then divide the "Collected" Ir by 2000.
#include <cstring>

#include "bench/BareBikeRig.h"
#include "bench/RideRig.h"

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

BENCHMARK_TEMPLATE(BM_Step, RideRig)->Name("RideTwoBikeStep")->Unit(benchmark::kMicrosecond);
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
    PrintCounts();
    benchmark::Shutdown();
    return 0;
}
