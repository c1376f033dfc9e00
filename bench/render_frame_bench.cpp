// One frame of a ride drawn at 1280x720 on this machine's renderer (Mesa's software one
// under Xvfb), beside the same frame's simulation: two template bikes rolling down a
// drawn road of rolling hills, a grass plain, the race camera behind the first bike, and a
// HUD of texts, a filled bar and images. Prints each as a share of the 16.6 ms frame
// budget of 60 frames a second (goal: the draw well under it, so the ride is smooth, and
// the simulation unchanged by the drawing, which runs after the frame).
//
// Needs a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/render_frame_bench
// (without one it says so and measures nothing).
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchCollector.h"
#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "content/scenes/CourseMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Settings.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "tests/support/StockProfile.h"

namespace {

using namespace engine;

constexpr double kBudgetMicroseconds = 1e6 / 60.0;

std::shared_ptr<Material> Paint(Color c) {
    auto m = Material::Create();
    m->SetColor(c);
    return m;
}

struct RideScene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<gl::GlWindow> window;
    std::vector<PlayerController*> bikes;
    std::string error;

    RideScene() {
        engine = std::make_unique<Engine>(EngineConfig{}, std::make_shared<TestClock>());
        content::NameRideLayers();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        gl::WindowOptions options;
        options.hidden = true;
        options.paceFrames = false;
        window = gl::GlWindow::Open(options, error);
        if (!window) return;

        // A road of rolling hills 2 km long (cells of 2 m), drawn and ridden, on a grass plain.
        std::vector<content::ProfilePoint> hills;
        for (int z = -20; z <= 2000; z += 20)
            hills.push_back({static_cast<float>(z), 3.0f * std::sin(static_cast<float>(z) * 0.01f) - 3.0f});
        auto road = content::ProfileStrip(-4.0f, 4.0f, hills, 2.0f);
        GameObject& roadObject = GameObject::Create("Road");
        roadObject.SetLayer(content::layers::Road);
        roadObject.AddComponent<MeshFilter>()->SetSharedMesh(road);
        roadObject.AddComponent<MeshRenderer>()->SetSharedMaterial(Paint({0.35f, 0.35f, 0.38f}));
        roadObject.AddComponent<MeshCollider>()->SetSharedMesh(road);
        GameObject& grass = GameObject::Create("Grass");
        grass.transform().SetPosition({0.0f, -6.5f, 0.0f});
        grass.AddComponent<MeshFilter>()->SetSharedMesh(
            content::ProfileStrip(-500.0f, 500.0f, {{-100.0f, 0.0f}, {2100.0f, 0.0f}}, 50.0f));
        grass.AddComponent<MeshRenderer>()->SetSharedMaterial(Paint({0.3f, 0.6f, 0.25f}));
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor({0.56f, 0.74f, 0.92f});
        RenderSettings::SetFogMode(FogMode::ExponentialSquared);
        RenderSettings::SetFogDensity(0.006f);

        for (int i = 0; i < 2; ++i) {
            PlayerController& hub = content::SpawnBike({-1.5f + 3.0f * static_cast<float>(i), 0.2f, 5.0f},
                                                       Quaternion::identity());
            hub.bicycleCode->SetEnabled(true);
            hub.playerRigidbody->SetVelocity({0.0f, 0.0f, 9.0f});
            bikes.push_back(&hub);
        }

        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>()->SetFarClipPlane(600.0f);
        cameraObject.AddComponent<CameraBrain>();
        auto* shot = GameObject::Create("RaceCamera").AddComponent<VirtualCamera>();
        shot->SetFollow(&bikes[0]->transform());
        shot->SetLookAt(bikes[0]->cameraLookAt.Get());
        shot->followStage().followOffset = {0.0f, 2.0f, -5.0f};

        Canvas& hud = ui::CreateCanvas("Hud", 10);
        for (int i = 0; i < 6; ++i) {
            Text& t = ui::CreateText("Line", hud.transform(),
                                     "<b>00:" + std::to_string(10 + i) + ".5</b> 42 km/h", {300.0f, 40.0f});
            t.rectTransform()->SetAnchoredPosition({-450.0f, 300.0f - 45.0f * static_cast<float>(i)});
            t.SetFontSize(28.0f);
            t.SetColor(Color::white());
        }
        Image& bar = ui::CreateImage("Progress", hud.transform(), {600.0f, 20.0f});
        bar.rectTransform()->SetAnchoredPosition({0.0f, -320.0f});
        bar.SetType(Image::Type::Filled);
        bar.SetFillMethod(Image::FillMethod::Horizontal);
        bar.SetFillAmount(0.4f);
        for (int i = 0; i < 4; ++i)
            ui::CreateImage("Button", hud.transform(), {90.0f, 90.0f})
                .rectTransform()
                ->SetAnchoredPosition({500.0f, -250.0f + 110.0f * static_cast<float>(i)});
        engine->RunFrames(30);
    }
    void Simulate() {
        for (PlayerController* hub : bikes) hub->input->Vertical = 0.8f;
        engine->Step();
    }
    void Draw() {
        window->Draw();
        glFinish();  // the frame's drawing done, not only handed over
    }
};

RideScene* scene = nullptr;

void BM_RideFrameDraw(benchmark::State& state) {
    for (auto _ : state) scene->Draw();
}
void BM_RideFrameSimulate(benchmark::State& state) {
    for (auto _ : state) scene->Simulate();
}
BENCHMARK(BM_RideFrameDraw)->Name("RideFrameDraw1280x720")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RideFrameSimulate)->Name("RideFrameSimulate")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    RideScene ride;
    if (!ride.window) {
        std::printf("render_frame_bench: %s; run it under xvfb-run -a (nothing measured)\n",
                    ride.error.c_str());
        return 0;
    }
    scene = &ride;
    benchmark::Initialize(&argc, argv);
    bench_rig::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Real time (the renderer's threads do the drawing): the names carry "/real_time".
    auto timeOf = [&](const std::string& name) {
        for (const auto& [run, us] : collector.microseconds)
            if (run.rfind(name, 0) == 0) return us;
        return 0.0;
    };
    const double draw = timeOf("RideFrameDraw1280x720");
    const double simulate = timeOf("RideFrameSimulate");
    if (draw > 0 && simulate > 0)
        std::printf(
            "\nride frame at 1280x720 (%s): draw %.0f us = %.1f %% of the 16.6 ms budget; the same frame's "
            "simulation %.0f us = %.1f %%\n",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), draw, draw / kBudgetMicroseconds * 100.0,
            simulate, simulate / kBudgetMicroseconds * 100.0);
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
