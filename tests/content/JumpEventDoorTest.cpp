/*
 * Builds the main menu with the jump event opening on a known day and checks how the event's door,
 * badge and difficulty list behave after and before that day. The fixture sets the profile and the
 * remote configuration and points the internet clock at a local time service; its Load helper then
 * picks the day, loads the menu and waits for the time request to end. The tests read the outcome
 * through object paths and the controller's static state. Profile and configuration have to be in
 * place before Load, which starts the scene that uses them.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/JumpEventDoor.h"
#include "content/scenes/MainMenuPaths.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/InternetTime.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpDifficulties.h"
#include "game/duel/jumpevent/JumpEventBadge.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/framework/UnlockEventMenu.h"
#include "sdk/timeservice/TimeService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

namespace {

using Label = QEL::Localization::TMProLocalizedLabel;

constexpr const char* kOpenButton = "MainMenuScreen/Panel/JumpEventButton";
constexpr const char* kBadge = content::mainmenu::kJumpEventBadge;
constexpr const char* kList = "JumpEventDifficulties/Panel/Difficulties";

// Midnight UTC at the start of the given January day, so neighbouring days differ by 86,400,000
// ms. Days 11 and 9 lie a whole day after and before the 10th.
std::int64_t UnixMilliseconds(int day) {
    return engine::DateTime::FromParts(2026, 1, day, 0, 0, 0, 0, engine::DateTimeKind::Utc)
        ->ToUnixMilliseconds();
}

// A path that leads nowhere is reported as a failure with its text, yet the test goes on with a
// null pointer. A missing component also gives null but reports nothing here.
template <class T>
T* At(const std::string& path) {
    engine::GameObject* object = engine::FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<T>() : nullptr;
}

// The main menu as the game builds it, its event opening on 2026-01-10, with the time
// service on this machine; the game's clock stands still.
class JumpEventDoorScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock().SetFrameDelta(0.0);
        content::RegisterScenes();
        content::CreateMenuController();
        auto profile = testing_support::StockProfile();
        // One free attempt goes in before the menu loads; the walk from the badge expects the text
        // amount_remaining_free with this profile.
        profile->jumpEventFreeAttempts = 1;
        QEL::Firebase::Prefs::data = profile;
        FbRemoteConfig::longestJumpConfig.start_date = "2026-01-10T00:00:00";
        FbRemoteConfig::longestJumpDifficultiesConfig = *AssetLoader::Load<LongestJumpDifficultiesConfig>(
            "RemoteDefaults/event_longest_jump_difficulties");
        // The port is passed on only after the bind is confirmed. A fatal failure in SetUp also
        // keeps the test body from running, so no test waits for a service that did not start.
        ASSERT_TRUE(service.bound());
        InternetTime::SetSettings({sdk::timeservice::TimeService::kHost, service.port(), 1e9});
    }
    // Sets the service's time before the scene loads, so the controller's request already meets
    // the chosen day. Two steps let the menu start, and one more after the answer lets the widgets
    // follow it.
    EventLongestJumpController& Load(int day) {
        service.SetUnixMilliseconds(UnixMilliseconds(day));
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);
        EventLongestJumpController* controller = UiManager::instance()->eventLongestJumpController.Get();
        EXPECT_NE(controller, nullptr);
        // The answer comes from the service in its own time while the game's clock stands still,
        // so the flag is polled up to a high limit instead of stepping a set number of frames.
        engine().RunUntil([&] { return !controller->getTimeRequested; }, 20'000'000);
        Step(1);
        return *controller;
    }

    // A member, so each test gets its own service, which stays up until the fixture is destroyed.
    sdk::timeservice::TimeService service;
};

TEST_F(JumpEventDoorScene, TheRegistryHoldsTheControllerWiredToTheDoorsPieces) {
    EventLongestJumpController& controller = Load(11);
    // These checks compare pointers, so a reference to a second object of the same type would
    // fail.
    EXPECT_EQ(controller.eventButton.Get(), At<engine::Button>(kOpenButton));
    EXPECT_EQ(controller.eventDifficultyMenu.Get(), At<MenuBase>("JumpEventDifficulties"));
    EXPECT_EQ(controller.eventEndTitle.Get(), At<Label>("JumpEventDifficulties/Panel/Title"));
    EXPECT_EQ(controller.textEventEndTime.Get(), At<engine::Text>("JumpEventDifficulties/Panel/EndTime"));
    ASSERT_TRUE(controller.difficultiesController);
    EXPECT_EQ(controller.difficultiesController->difficultyMenuContent.Get(),
              &engine::FindByPath(kList)->transform());
    EXPECT_TRUE(controller.mapsData &&
                controller.mapsData->GetMap(FbRemoteConfig::longestJumpDifficultiesConfig.map_id));
    auto* badge = engine::FindObjectOfType<JumpEventBadge>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->eventBadgeButton.Get(), At<engine::Button>(kBadge));
    EXPECT_EQ(badge->badgeJumpsText.Get(), At<Label>(std::string(kBadge) + "/JumpsText"));
    // The list has to sort above the main screen to cover it, and the constants below keep the
    // event menu above the list in turn.
    EXPECT_GT(At<engine::Canvas>("JumpEventDifficulties")->sortingOrder(),
              At<engine::Canvas>("MainMenuScreen")->sortingOrder());
    EXPECT_LT(content::kJumpEventDifficultiesOrder, content::kJumpEventMenuOrder);
    // The door's unlock runs on the main screen's show, over the door's own lock.
    auto* unlock = At<UnlockEventMenu>(kOpenButton);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->menu.Get(), At<MenuBase>("MainMenuScreen"));
    EXPECT_EQ(unlock->objectLock.Get(), engine::FindByPath(std::string(kOpenButton) + "/UnlockLock"));
    EXPECT_TRUE(unlock->animator && unlock->animationClip);
}

// The player's walk: the badge, the list, a difficulty.
TEST_F(JumpEventDoorScene, AnOpenEventWalksFromTheBadgeToADifficulty) {
    EventLongestJumpController& controller = Load(11);
    ASSERT_TRUE(EventLongestJumpController::isUnlocked);
    EXPECT_TRUE(At<engine::Button>(kOpenButton)->interactable());
    // The door's pieces leave the main screen's other buttons reachable.
    for (const char* path : {"MainMenuScreen/Panel/PlayButton", "MainMenuScreen/Panel/ChampionshipsButton",
                             kBadge, kOpenButton}) {
        const engine::UiResult reach = At<engine::Button>(path)->CheckReachable();
        EXPECT_TRUE(reach.ok) << reach.reason;
    }
    auto* jumps = At<Label>(std::string(kBadge) + "/JumpsText");
    EXPECT_EQ(jumps->localizationId, "amount_remaining_free");

    // The assertion ends the walk here if the click did not go through, because the steps below
    // need the list open.
    ASSERT_TRUE(At<engine::Button>(kBadge)->Click().ok);
    Step(1);
    EXPECT_TRUE(controller.eventDifficultyMenu->isActive());
    EXPECT_EQ(At<Label>("JumpEventDifficulties/Panel/Title")->localizationId, "event_time_to_finish");
    const char* names[] = {"difficulty_easy", "difficulty_medium", "difficulty_hard"};
    // Rows count from zero: i = 1 looks up Difficulty1/DifficultyText under the list and expects
    // difficulty_medium.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(At<Label>(std::string(kList) + "/Difficulty" + engine::NumberFormat::ToString(i) +
                            "/DifficultyText")
                      ->localizationId,
                  names[i]);
    // The third row stores its index, 2, and its configuration entry, whose difficulty is "hard",
    // in static fields.
    ASSERT_TRUE(At<engine::Button>(std::string(kList) + "/Difficulty2")->Click().ok);
    EXPECT_EQ(EventLongestJumpController::currentDifficultyId, 2);
    EXPECT_EQ(EventLongestJumpController::currentDifficulty.difficulty, "hard");

    ASSERT_TRUE(At<engine::Button>("JumpEventDifficulties/Panel/CloseButton")->Click().ok);
    Step(1);
    EXPECT_FALSE(controller.eventDifficultyMenu->isActive());
}

TEST_F(JumpEventDoorScene, BeforeTheStartTheDoorIsShutAndTheBadgeAway) {
    // A day before the opening the pieces still exist and are found by path; the button is
    // disabled, the badge inactive and the list without rows.
    Load(9);
    EXPECT_FALSE(EventLongestJumpController::isUnlocked);
    EXPECT_FALSE(At<engine::Button>(kOpenButton)->interactable());
    EXPECT_FALSE(engine::FindByPath(kBadge)->activeSelf());
    EXPECT_EQ(At<Label>("JumpEventDifficulties/Panel/Title")->localizationId, "event_time_to_start");
    EXPECT_EQ(engine::FindByPath(kList)->transform().childCount(), 0);
}

}  // namespace
