#include <gtest/gtest.h>

#include <string>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/mainmenu/MainMenuController.h"
#include "tests/support/EngineTest.h"

namespace {

// Looks at root objects of the loaded scenes only, so a nested object of the same name is not
// counted. A result above 1 reveals a scene loaded twice.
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
            // The action runs through a local copy, so it may assign Loader::OnSceneLoaded while
            // it is running. It is not cleared afterwards, which is what makes a repeated load of
            // the race scene possible.
            if (auto action = Loader::OnSceneLoaded) action();
        });
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);
    }
    // Held as a member so that the handler stays subscribed for the whole test.
    engine::Subscription loaded;
};

TEST_F(SingleRide, ThePlayButtonLoadsTheCourseAndTheRaceSceneOnceWithoutADuel) {
    // Set to true first, so that reading false later proves the button cleared it.
    NetworkClient::IsOnlineGame = true;
    MainMenuController::mapToLoad = "Course_T";
    const engine::UiResult pressed = engine::Press("MainMenuScreen/Panel/PlayButton");
    ASSERT_TRUE(pressed.ok) << pressed.reason;
    Step(10);
    EXPECT_FALSE(NetworkClient::IsOnlineGame);
    // Exactly one of each: the action left in the loader also runs when the race scene itself
    // arrives, and must not load it again. The menu's count of 0 shows that the course replaced
    // it.
    EXPECT_EQ(CountNamed("Course"), 1);
    EXPECT_EQ(CountNamed("RaceScene"), 1);
    EXPECT_EQ(CountNamed("MainMenuScreen"), 0);

    // Back to the menu after the ride: the race scene does not come along.
    engine::SceneManager::LoadScene("MainMenu");
    Step(10);
    EXPECT_EQ(CountNamed("RaceScene"), 0);
    EXPECT_EQ(CountNamed("MainMenuScreen"), 1);
}

TEST_F(SingleRide, WithoutACourseNothingLoads) {
    engine::LogCapture log;
    // mapToLoad is static and may still hold a course from another test, so it is cleared here.
    MainMenuController::mapToLoad.clear();
    const engine::UiResult pressed = engine::Press("MainMenuScreen/Panel/PlayButton");
    // The press itself succeeds; the refusal shows only in the log and in the menu staying loaded.
    ASSERT_TRUE(pressed.ok) << pressed.reason;
    Step(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no course chosen"));
    EXPECT_EQ(CountNamed("MainMenuScreen"), 1);
    EXPECT_EQ(CountNamed("RaceScene"), 0);
}

}  // namespace
