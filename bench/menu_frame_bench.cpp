// The menu controller's cost per frame with a deep stack, against the engine's own empty
// frame in the same run. The goal: a controller frame under 0.5 % of a 60 fps frame, that
// is under 5000 on the "ppm_of_60fps_frame" counter (one iteration's time in millionths
// of 1/60 s).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/RenderTextureCamera.h"

namespace {

constexpr int kMenus = 30;
constexpr int kAnimatorsPerMenu = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;

void ShareOfFrame(benchmark::State& state) {
    state.counters["ppm_of_60fps_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 30 open menus, each with 5 visibility and 5 child animators and a preview camera, under
// a controller that cleans up every frame.
struct DeepStack {
    DeepStack() : engine({}, std::make_shared<engine::TestClock>()) {
        controller = engine::GameObject::Create("MenuController").AddComponent<MenuController>();
        controller->refreshInterval = 1;
        for (int i = 0; i < kMenus; ++i) {
            engine::Engine::ConstructionScope scope(engine);
            engine::Canvas& canvas = engine::ui::CreateCanvas("Menu" + std::to_string(i), i);
            canvas.gameObject().AddComponent<engine::CanvasGroup>();
            auto* menu = canvas.gameObject().AddComponent<MenuBase>();
            menu->useShowAnimations = true;
            for (int a = 0; a < kAnimatorsPerMenu; ++a) {
                auto& child = engine::GameObject::Create("Animator" + std::to_string(a));
                child.transform().SetParent(&canvas.transform());
                engine::Handle<engine::Animator> animator(child.AddComponent<engine::Animator>());
                (a % 2 == 0 ? menu->visibilityAnimators : menu->childAnimators).push_back(animator);
            }
            auto* preview =
                engine::GameObject::Create("Preview" + std::to_string(i)).AddComponent<RenderTextureCamera>();
            preview->camera =
                engine::Handle<engine::Camera>(preview->gameObject().AddComponent<engine::Camera>());
            menu->renderTextures = {engine::Handle<RenderTextureCamera>(preview)};
            menus.push_back(menu);
        }
        for (MenuBase* m : menus) m->Show();
        engine.RunFrames(3);
    }
    engine::Engine engine;
    MenuController* controller = nullptr;
    std::vector<MenuBase*> menus;
};

void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine e({}, std::make_shared<engine::TestClock>());
    e.Step();
    for (auto _ : state) e.Step();
    ShareOfFrame(state);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

// A clean-up frame of the controller over 30 open menus: nothing to drop.
void BM_ControllerFrame30Menus(benchmark::State& state) {
    DeepStack stack;
    for (auto _ : state) stack.controller->Update();
    benchmark::DoNotOptimize(stack.controller->menuActive().size());
    ShareOfFrame(state);
}
BENCHMARK(BM_ControllerFrame30Menus)->Unit(benchmark::kMicrosecond);

// The busier clean-up frame: the top menu was hidden, the pass drops it and replays the
// entrance of the new top (its 10 animators); the top is shown again for the next round,
// and that show is counted too.
void BM_ControllerFrame30MenusDroppingTheTop(benchmark::State& state) {
    DeepStack stack;
    MenuBase* top = stack.menus.back();
    for (auto _ : state) {
        top->HideMenu(false);
        stack.controller->Update();
        top->ShowMenu();
    }
    benchmark::DoNotOptimize(stack.controller->menuActive().size());
    ShareOfFrame(state);
}
BENCHMARK(BM_ControllerFrame30MenusDroppingTheTop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
