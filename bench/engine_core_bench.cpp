// The engine's own cost per frame: behaviours, events and routines.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace {

class Empty : public engine::Behaviour {
public:
    void Update() override {}
    void FixedUpdate() override {}
};

class Ticker : public engine::Behaviour {
public:
    engine::Routine Run() {
        for (;;) co_await engine::NextFrame{};
    }
};

// One frame with 1,000 behaviours whose Update and FixedUpdate do nothing. The test
// clock's frame of 0.02 s makes every frame run exactly one fixed step.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    auto clock = std::make_shared<engine::TestClock>(0.02);
    engine::Engine e({}, clock);
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("b").AddComponent<Empty>();
    e.Step();
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_EventRaise10Handlers(benchmark::State& state) {
    engine::Event<int> event;
    std::vector<engine::Subscription> subs;
    int sink = 0;
    for (int i = 0; i < 10; ++i) subs.push_back(event.Subscribe([&sink](int v) { sink += v; }));
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) event.Raise(i);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EventRaise10Handlers)->Unit(benchmark::kMicrosecond);

// 10,000 routines each resumed once per frame.
void BM_10000RoutineResumptions(benchmark::State& state) {
    engine::Engine e;
    auto* host = engine::GameObject::Create("host").AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) host->StartCoroutine(host->Run());
    e.Step();
    for (auto _ : state) e.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_10000RoutineResumptions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
