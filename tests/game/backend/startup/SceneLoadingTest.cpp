/*
 * Drives Loader::LoadLevel through stepped frames and checks when the loader canvas is raised,
 * which completion action runs and when the canvas closes again. The fixture registers small
 * scenes, then loads a boot scene holding a disabled Loader whose canvas and bar image it keeps by
 * handle. A test asks for a load, steps until SceneManager reports the scene, then steps a few
 * frames more to give the canvas time to close. The action and close flag of the last load stay
 * stored, so they also govern loads that bypass the loader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/game/AgeTagWindow.h"
#include "game/ads/game/CMPManager.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/backend/loader/Loader.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::LoadSceneMode;
using QEL::Ads::AgeTagManager;

// The age gate's configuration in force, as if it had come in.
void SetAgeGate(bool on) {
    QEL::Ads::AgeTagConfig config;
    config.SystemEnabled = on;
    AgeTagManager::SetConfig(config, AgeTagManager::Source::BuiltIn);
}

// A loader as the boot scene holds it, without running the start-up: only its scene
// loading is under test here.
class SceneLoadingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The name is copied into the callback as a std::string because the callback runs later,
        // when the scene is loaded, and the loop variable is gone by then.
        for (const char* name : {"Loader_Online", "MapA", "MapA_Tutorial", "JumpMap", "Track", "MainMenu"})
            engine::SceneManager::RegisterScene(name, [name = std::string(name)](engine::Scene&) {
                engine::GameObject::Create(name + "Root");
            });
        engine::SceneManager::RegisterScene("BootWithLoader", [this](engine::Scene&) {
            engine::GameObject& canvas = engine::ui::CreateCanvas("LoaderCanvas", 100).gameObject();
            image_ =
                engine::Handle<engine::Image>(&engine::ui::CreateImage("ProgressBar", canvas.transform()));
            auto* loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
            loader->SetEnabled(false);
            loader->loaderCanvas = engine::Handle<engine::GameObject>(&canvas);
            loader->LoadingImage = image_;
            canvas_ = engine::Handle<engine::GameObject>(&canvas);
        });
        // The gate has to be off before the tests run: with it on and no age stored, the canvas
        // stays up even for a load that asks to close.
        SetAgeGate(false);
        engine::SceneManager::LoadScene("BootWithLoader");
        Step();
        ASSERT_NE(Loader::Instance(), nullptr);
        // The bar's values, read at the end of every frame.
        fills_.clear();
    }

    bool canvasShown() const { return canvas_.Get() && canvas_.Get()->activeSelf(); }
    MyAdManager& ads() { return *MyAdManager::Instance(); }

    // Steps until the scene has loaded, recording the bar as it goes.
    void StepUntilLoaded(const std::string& scene, int maxFrames = 30) {
        // Takes no step at all if the scene is already loaded, so a test must leave a scene before
        // it can wait for it again. The failed assertion returns from this helper only; the
        // calling test goes on.
        for (int i = 0; i < maxFrames && !engine::SceneManager::IsLoaded(scene); ++i) StepRecording();
        ASSERT_TRUE(engine::SceneManager::IsLoaded(scene)) << scene;
    }
    void StepRecording(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (auto* image = image_.Get()) fills_.push_back(image->fillAmount());
        }
    }

    engine::Handle<engine::GameObject> canvas_;
    engine::Handle<engine::Image> image_;
    std::vector<float> fills_;
};

// Every caller of LoadLevel, with its arguments. Rows whose completion action loads the
// track go on with the track row that follows them in the real flow.
struct Caller {
    const char* who;
    const char* scene;
    LoadSceneMode mode;
    bool loadsTrack;
    bool close;
    float delay;
    // The track load its action starts.
    bool trackClose = true;
    float trackDelay = 0.0f;
};

// In the tutorial row, for example, MapA_Tutorial is loaded with close off and no delay, and its
// action then loads Track with close on and a delay of one second, so it is the second load that
// brings the canvas down.
const std::vector<Caller> kCallers = {
    {"start-up after sign-in", "MainMenu", LoadSceneMode::Single, false, true, 0.0f},
    {"duel accepted, then map loaded", "MapA", LoadSceneMode::Single, true, true, 0.0f, true, 0.0f},
    {"duel, application paused", "MainMenu", LoadSceneMode::Single, false, true, 0.0f},
    {"duel summary, leave", "MainMenu", LoadSceneMode::Single, false, true, 0.0f},
    {"reconnection after a lost connection", "MainMenu", LoadSceneMode::Single, false, true, 0.0f},
    {"main menu single ride", "MapA", LoadSceneMode::Single, true, false, 0.0f, true, 0.0f},
    {"tutorial ride", "MapA_Tutorial", LoadSceneMode::Single, true, false, 0.0f, true, 1.0f},
    {"debug single ride", "MapA", LoadSceneMode::Single, true, false, 0.0f, true, 0.0f},
    {"jump event start", "JumpMap", LoadSceneMode::Single, false, true, 0.0f},
    {"jump event back to the menu", "MainMenu", LoadSceneMode::Single, false, true, 1.0f},
};

TEST_F(SceneLoadingTest, EveryCallerOfLoadLevel) {
    for (const Caller& c : kCallers) {
        SCOPED_TRACE(c.who);
        // Start from a neutral scene with the canvas closed.
        Loader::LoadLevel("Loader_Online", nullptr, LoadSceneMode::Single, false, 0.0f);
        StepUntilLoaded("Loader_Online");
        // The neutral load was asked not to close, so the canvas is hidden by hand. Otherwise the
        // check right after LoadLevel could pass on a canvas left over from before.
        if (auto* canvas = canvas_.Get()) canvas->SetActive(false);
        const int marksBefore = ads().loaderFinishedMarks();
        fills_.clear();

        int firstAction = 0, trackAction = 0;
        std::function<void()> action = [&] { ++firstAction; };
        if (c.loadsTrack) {
            action = [&, c] {
                ++firstAction;
                Loader::LoadLevel(
                    "Track", [&] { ++trackAction; }, LoadSceneMode::Additive, c.trackClose, c.trackDelay);
            };
        }
        Loader::LoadLevel(c.scene, action, c.mode, c.close, c.delay);
        EXPECT_TRUE(canvasShown()) << "shown at once";
        EXPECT_TRUE(Loader::IsLoadingLevel());
        StepUntilLoaded(c.scene);
        EXPECT_EQ(firstAction, 1);
        if (c.loadsTrack) {
            // The accepted duel asks to close with no delay, yet the canvas must stay, because its
            // action has started the track load by the time the map counts as loaded.
            EXPECT_TRUE(canvasShown()) << "kept over the map until the track is there";
            StepUntilLoaded("Track");
            EXPECT_EQ(firstAction, 1) << "replaced by the track's action";
            EXPECT_EQ(trackAction, 1);
        }
        EXPECT_FALSE(Loader::IsLoadingLevel());
        const bool closes = c.loadsTrack ? c.trackClose : c.close;
        const float delay = c.loadsTrack ? c.trackDelay : c.delay;
        // A load that asks to close adds one mark. The accepted duel gives 1 + 1 = 2, the single
        // ride 0 + 1 = 1 and a plain menu load 1 + 0 = 1.
        EXPECT_EQ(ads().loaderFinishedMarks() - marksBefore,
                  (c.close ? 1 : 0) + (c.loadsTrack && c.trackClose ? 1 : 0));
        if (delay > 0.0f) {
            // For a delay of 1.0 this steps 60 - 2 = 58 frames, just short of the second. The 4
            // steps below bring it to 62, just past it; without a delay those 4 alone are enough.
            StepRecording(static_cast<int>(delay * 60.0f) - 2);
            EXPECT_TRUE(canvasShown()) << "still within the delay";
        }
        StepRecording(4);
        EXPECT_EQ(canvasShown(), !closes);
        for (float f : fills_) EXPECT_LT(f, 1.0f) << "the bar never shows a finished load";
    }
}

TEST_F(SceneLoadingTest, ANameThatNamesNoSceneRaisesNoCanvas) {
    Loader::LoadLevel("MapA", nullptr, LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("MapA");
    StepRecording(4);
    ASSERT_FALSE(canvasShown());

    engine::LogCapture log;
    Loader::LoadLevel("Map_dev", nullptr, LoadSceneMode::Single, false, 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene named 'Map_dev'"));
    EXPECT_FALSE(canvasShown());
    EXPECT_FALSE(Loader::IsLoadingLevel());
    // The 30 frames match the default limit of StepUntilLoaded, so a load or canvas that came late
    // would be seen here. MapA must survive although Single mode was asked for.
    StepRecording(30);
    EXPECT_FALSE(canvasShown());
    EXPECT_TRUE(engine::SceneManager::IsLoaded("MapA"));
}

TEST_F(SceneLoadingTest, TheBootSceneNotificationNeitherClosesNorTellsTheAds) {
    // Close is on and the delay is zero, which would bring the canvas down after another scene;
    // for Loader_Online it stays and neither mark is made.
    Loader::LoadLevel("Loader_Online", nullptr, LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("Loader_Online");
    StepRecording(5);
    EXPECT_TRUE(canvasShown());
    EXPECT_EQ(ads().sceneLoadedMarks(), 0);
    EXPECT_EQ(ads().loaderFinishedMarks(), 0);
}

TEST_F(SceneLoadingTest, ADirectLoadRunsTheStoredActionAgainAndFollowsTheLastFlags) {
    int runs = 0;
    Loader::LoadLevel(
        "MapA", [&] { ++runs; }, LoadSceneMode::Single, false, 0.0f);
    StepUntilLoaded("MapA");
    EXPECT_EQ(runs, 1);
    // A load outside the loader (the race HUD's exit) still hears the stored action.
    engine::SceneManager::LoadScene("MainMenu");
    StepRecording(3);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(canvasShown()) << "the last flag said not to close";

    // A null action replaces the counting one, so this load leaves runs at 2. It also turns the
    // stored close flag on.
    Loader::LoadLevel("MapA", nullptr, LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("MapA");
    StepRecording(3);
    EXPECT_FALSE(canvasShown());
    // Sets a new action but leaves the close flag as it was, which is why the canvas goes down
    // after the direct load below and runs ends at 3.
    Loader::SetOnSceneLoaded([&] { ++runs; });
    EXPECT_TRUE(canvasShown()) << "SetOnSceneLoaded shows the canvas";
    engine::SceneManager::LoadScene("MainMenu");
    StepRecording(3);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(canvasShown()) << "closed again by the last flag";
}

TEST_F(SceneLoadingTest, TheAgeGateKeepsTheCanvasUntilAnAgeIsStored) {
    SetAgeGate(true);
    Loader::LoadLevel("MainMenu", nullptr, LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("MainMenu");
    StepRecording(10);
    EXPECT_TRUE(canvasShown());

    // The gate stays on; the stored age is what changes before the second load.
    AgeTagManager::SetAge(30);
    Loader::LoadLevel("MapA", nullptr, LoadSceneMode::Single, true, 0.0f);
    StepUntilLoaded("MapA");
    StepRecording(3);
    EXPECT_FALSE(canvasShown());
}

TEST_F(SceneLoadingTest, TheCloseDelayIsRealTimeEvenWhenTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    Loader::LoadLevel("MainMenu", nullptr, LoadSceneMode::Single, true, 1.0f);
    StepUntilLoaded("MainMenu");
    // At 60 frames a second, 55 frames are under the one-second delay and the 10 below bring the
    // total to 65, past it. With the time scale at zero, a delay in game time would not run out.
    StepRecording(55);
    EXPECT_TRUE(canvasShown());
    StepRecording(10);
    EXPECT_FALSE(canvasShown());
}

}  // namespace
