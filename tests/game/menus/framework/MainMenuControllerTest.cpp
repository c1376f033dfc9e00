/*
 * Drives the main menu's controller in two ways. The SingleRide tests load the menu scene, press
 * its Play button by path, step frames and then count root objects by name, which shows what was
 * loaded, how often and what went away. The later tests create a controller with no menu scene
 * around it and look at its start-up effects and its canvas and exit methods. Much of the input is
 * static state, such as mapToLoad and the login type, so a test sets it before the press or
 * creation that depends on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFind.h"
#include "game/backend/FbManager.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/menus/rater/RaterController.h"
#include "sdk/social/Social.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// Adds up matches over all loaded scenes, so a scene object loaded twice side by side gives 2
// rather than hiding behind the first match. Root objects alone are compared; a child with the
// same name is not counted.
int CountNamed(const std::string& name) {
    int count = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
            if (root->name() == name) ++count;
    return count;
}

// The main menu as the game builds it, a course and a stand-in race scene.
class SingleRide : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
        content::CreateMenuController();
        engine::SceneManager::RegisterScene("Course_T",
                                            [](engine::Scene&) { engine::GameObject::Create("Course"); });
        engine::SceneManager::RegisterScene(MainMenuController::kTrackScene,
                                            [](engine::Scene&) { engine::GameObject::Create("RaceScene"); });
        // The loader's rule without its start-up: the completion action of the last load
        // runs for every scene loaded after it.
        loaded = engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene, engine::LoadSceneMode) {
            // The action is copied to a local before the call, so it can clear or replace
            // Loader::OnSceneLoaded while it runs. An empty action is skipped.
            if (auto action = Loader::OnSceneLoaded) action();
        });
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);
    }
    engine::Subscription loaded;
};

TEST_F(SingleRide, ThePlayButtonLoadsTheCourseAndTheRaceSceneOnceWithoutADuel) {
    // Starts as true so that the false expected below has to come from starting the ride.
    NetworkClient::IsOnlineGame = true;
    MainMenuController::mapToLoad = "Course_T";
    const engine::UiResult pressed = engine::Press("MainMenuScreen/Panel/PlayButton");
    ASSERT_TRUE(pressed.ok) << pressed.reason;
    Step(10);
    EXPECT_FALSE(NetworkClient::IsOnlineGame);
    // One of each at the same time means the race scene was added to the course, while the menu's
    // scene was replaced.
    EXPECT_EQ(CountNamed("Course"), 1);
    EXPECT_EQ(CountNamed("RaceScene"), 1);
    EXPECT_EQ(CountNamed("MainMenuScreen"), 0);

    // Back to the menu after the ride: the race scene does not come along.
    engine::SceneManager::LoadScene("MainMenu");
    Step(10);
    EXPECT_EQ(CountNamed("RaceScene"), 0);
    EXPECT_EQ(CountNamed("MainMenuScreen"), 1);
}

TEST_F(SingleRide, LoadsTheRaceSceneOnceForEachRideStartedAndForNoOtherScene) {
    MainMenuController::mapToLoad = "Course_T";
    // Two rounds, because state left over from the first ride could make the second load the race
    // scene twice or not at all.
    for (int ride = 1; ride <= 2; ++ride) {
        SCOPED_TRACE(ride);
        ASSERT_TRUE(engine::Press("MainMenuScreen/Panel/PlayButton").ok);
        Step(10);
        EXPECT_EQ(CountNamed("RaceScene"), 1);
        // A stray completion action of the course's load, long after the controller has gone.
        MainMenuController::OnMapLoaded();
        Step(10);
        EXPECT_EQ(CountNamed("RaceScene"), 1);
        engine::SceneManager::LoadScene("MainMenu");
        Step(10);
        EXPECT_EQ(CountNamed("RaceScene"), 0);
    }
}

TEST_F(SingleRide, WithoutACourseNothingLoads) {
    engine::LogCapture log;
    // With an empty name the press itself still succeeds; the refusal shows as a logged error and
    // as the menu staying in place.
    MainMenuController::mapToLoad.clear();
    const engine::UiResult pressed = engine::Press("MainMenuScreen/Panel/PlayButton");
    ASSERT_TRUE(pressed.ok) << pressed.reason;
    Step(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no course chosen"));
    EXPECT_EQ(CountNamed("MainMenuScreen"), 1);
    EXPECT_EQ(CountNamed("RaceScene"), 0);
}

// ---- the controller on its own

class MainMenuControllerTest : public testing_support::EngineTest {
protected:
    // The callback runs while the construction scope is still open, so the handles it fills in are
    // set before the scope closes on return. The default argument is an empty function, which is
    // skipped.
    MainMenuController& Make(const std::function<void(MainMenuController&)>& configure = {}) {
        engine::Engine::ConstructionScope scope(engine());
        auto* controller =
            engine::GameObject::Create("MainMenuController").AddComponent<MainMenuController>();
        if (configure) configure(*controller);
        return *controller;
    }
};

TEST_F(MainMenuControllerTest, ShipsTheFirstMapAsTheTestRidesCourse) {
    // mapToLoad is static and the rides above overwrite it, so this needs its default to be back
    // before the body starts.
    EXPECT_EQ(MainMenuController::mapToLoad, "Map_0");
}

TEST_F(MainMenuControllerTest, PutsTheGameBackIntoMotionAndOffersTheRaterItsTriggerOnce) {
    int offers = 0;
    auto offered = RaterController::OnOffered().Subscribe([&](const QEL::Rater::RaterShowResult&) { ++offers; });
    // Stopped beforehand, so that 1 directly after creation, before any frame is stepped, must
    // come from the controller.
    engine::Time::SetTimeScale(0.0f);
    Make();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Step(5);
    EXPECT_EQ(offers, 1);
}

struct LoginCase {
    const char* name;
    LoginType type;
    int pictureQueries;
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class AvatarByLogin : public MainMenuControllerTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(AvatarByLogin, AsksForTheOwnPictureOnlyForASocialLogin) {
    QEL::Firebase::FbManager::SetUserLoginType(GetParam().type);
    Make();
    Step(2);
    const auto queries = sdk::social::Social::Instance().queries();
    // Counts exact matches, so other queries do not disturb the result; the social case expects
    // exactly one, while a Play Games login expects none.
    EXPECT_EQ(std::count(queries.begin(), queries.end(), "me/picture?type=square"),
              GetParam().pictureQueries);
}

INSTANTIATE_TEST_SUITE_P(Logins, AvatarByLogin,
                         testing::Values(LoginCase{"none", LoginType::None, 0},
                                         LoginCase{"guest", LoginType::Guest, 0},
                                         LoginCase{"play games", LoginType::Gpg, 0},
                                         LoginCase{"social", LoginType::Facebook, 1}),
                         testing_support::CaseName());

TEST_F(MainMenuControllerTest, RemovesTheFrameRateMonitorAndSwitchesTheMainCanvas) {
    engine::GameObject& fps = engine::GameObject::Create("FpsCounter");
    engine::Canvas& canvas = engine::ui::CreateCanvas("MainCanvas");
    MainMenuController& controller = Make([&](MainMenuController& c) {
        c.fpsCounter = engine::Handle<engine::GameObject>(&fps);
        c.mainCanvas = engine::Handle<engine::Canvas>(&canvas);
    });
    // A handle is taken before the frame because the fps reference must not be used once the
    // object is destroyed; the handle then reads null.
    engine::Handle<engine::GameObject> monitor(&fps);
    Step();
    EXPECT_EQ(monitor.Get(), nullptr);
    controller.SetMainCanvasRenderMode(engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.renderMode(), engine::RenderMode::ScreenSpaceCamera);
    controller.SetMainCanvasState(false);
    EXPECT_FALSE(canvas.enabled());
    controller.SetMainCanvasState(true);
    EXPECT_TRUE(canvas.enabled());
}

TEST_F(MainMenuControllerTest, WithoutAMainCanvasTheSwitchesDoNothingAndExitQuits) {
    MainMenuController& controller = Make();
    controller.SetMainCanvasRenderMode(engine::RenderMode::ScreenSpaceCamera);
    controller.SetMainCanvasState(false);
    EXPECT_FALSE(engine::Application::quitRequested());
    controller.ButtonExit();
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
