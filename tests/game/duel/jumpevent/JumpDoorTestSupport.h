#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/InternetTime.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpDifficulties.h"
#include "game/duel/jumpevent/JumpEventDifficultyMenuItem.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/UiManager.h"
#include "game/services/localization/LocalizedLabels.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeTimeServer.h"
#include "tests/support/StockProfile.h"

namespace jump_door_test {

using Label = QEL::Localization::TMProLocalizedLabel;

// The event opens on 2026-01-10 00:00 (the device's zone is UTC); the test calendar starts
// on 2026-01-01 00:00.
inline constexpr const char* kStartDate = "2026-01-10T00:00:00";

inline engine::DateTime At(int month, int day, int hour = 0, int second = 0) {
    return *engine::DateTime::FromParts(2026, month, day, hour, 0, second, 0, engine::DateTimeKind::Utc);
}

// The time service's reply for a moment.
inline std::string TimeReply(engine::DateTime utc) {
    return R"({"ts":)" + engine::NumberFormat::ToString(utc.ToUnixMilliseconds()) + "}";
}

// The event's door as a recipe would wire it, with a menu standing in for the event menu.
struct Door {
    EventLongestJumpController* controller = nullptr;
    EventLongestJumpDifficulties* list = nullptr;
    MenuBase* difficultyMenu = nullptr;
    MenuBase* eventMenu = nullptr;
    engine::Button* eventButton = nullptr;
    Label* title = nullptr;
    engine::Text* endTime = nullptr;
    engine::Transform* content = nullptr;
};

inline MenuBase& Menu(const std::string& name) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(name);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* menu = canvas.gameObject().AddComponent<MenuBase>();
    menu->panel = engine::Handle<engine::GameObject>(
        &engine::ui::CreateStretched("Panel", canvas.transform()).gameObject());
    return *menu;
}

// One list item: the whole item is its button.
inline engine::Prefab ItemTemplate(EventLongestJumpController& controller) {
    engine::Handle<EventLongestJumpController> wired(&controller);
    return engine::Prefab{"Difficulty", [wired](engine::GameObject& root) {
                              auto* button = root.AddComponent<engine::Button>();
                              auto* item = root.AddComponent<JumpEventDifficultyMenuItem>();
                              item->eventLongestJumpController = wired;
                              engine::Text& text = engine::ui::CreateText("DifficultyText", root.transform());
                              auto* label = text.gameObject().AddComponent<Label>();
                              label->SetDisplay(&text);
                              item->difficultyText = engine::Handle<Label>(label);
                              engine::Handle<JumpEventDifficultyMenuItem> self(item);
                              button->onClick.AddListener([self] {
                                  if (auto* i = self.Get()) i->ShowEventMenu();
                              });
                          }};
}

// Builds the door (and the registry that holds it) in `game`; its hooks run once the build
// ends, its start on the next frame.
inline Door BuildDoor(engine::Engine& game, const std::string& suffix = {}) {
    engine::Engine::ConstructionScope scope(game);
    Door door;
    door.difficultyMenu = &Menu("Difficulties" + suffix);
    door.eventMenu = &Menu("EventMenu" + suffix);
    engine::Transform& panel = door.difficultyMenu->panel->transform();
    door.controller = door.difficultyMenu->gameObject().AddComponent<EventLongestJumpController>();
    door.controller->eventDifficultyMenu = engine::Handle<MenuBase>(door.difficultyMenu);
    door.controller->eventMenu = engine::Handle<MenuBase>(door.eventMenu);
    door.eventButton = &engine::ui::CreateButton("EventButton", panel);
    door.controller->eventButton = engine::Handle<engine::Button>(door.eventButton);
    engine::Text& title = engine::ui::CreateText("Title", panel);
    door.title = title.gameObject().AddComponent<Label>();
    door.title->SetDisplay(&title);
    door.controller->eventEndTitle = engine::Handle<Label>(door.title);
    door.endTime = &engine::ui::CreateText("EndTime", panel, "-");
    door.controller->textEventEndTime = engine::Handle<engine::Text>(door.endTime);
    door.content = &engine::ui::CreateRect("Items", panel);
    door.list = door.difficultyMenu->gameObject().AddComponent<EventLongestJumpDifficulties>();
    door.list->difficultyMenuContent = engine::Handle<engine::Transform>(door.content);
    door.list->difficultyMenuItemTemplate = ItemTemplate(*door.controller);
    door.controller->difficultiesController = engine::Handle<EventLongestJumpDifficulties>(door.list);

    auto* registry = engine::GameObject::Create("UiManager" + suffix).AddComponent<UiManager>();
    registry->mainMenu = engine::Handle<MenuBase>(&Menu("MainScreen" + suffix));
    registry->eventLongestJumpController = engine::Handle<EventLongestJumpController>(door.controller);
    return door;
}

// A main menu with the event's door, on the test clock and a loopback time service. The
// game's clock stands still unless a test moves it, so waits in real time pass only when
// it says so, however long the loopback reply takes.
class DoorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock().SetFrameDelta(0.0);
        {
            engine::Engine::ConstructionScope scope(engine());
            engine::GameObject::Create("MenuController").AddComponent<MenuController>();
        }
        profile = testing_support::StockProfile();
        profile->longestJumpResetDate = "1/19/2026 12:00:00 AM";
        QEL::Firebase::Prefs::data = profile;
        FbRemoteConfig::longestJumpConfig = LongestJumpDataConfig{};
        FbRemoteConfig::longestJumpConfig.start_date = kStartDate;
        FbRemoteConfig::longestJumpDifficultiesConfig = *AssetLoader::Load<LongestJumpDifficultiesConfig>(
            "RemoteDefaults/event_longest_jump_difficulties");
        InternetTime::SetSettings({"127.0.0.1", server.port(), 1e9});
    }

    engine::TestUtcClock& Calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }
    void SetDeviceClock(engine::DateTime utc) { Calendar().SetUtcNowTicks(utc.ticks()); }

    // Builds the door and runs its start.
    Door Open() {
        Door door = BuildDoor(engine());
        Step(1);
        return door;
    }
    // Runs frames until the door's time request has its answer.
    void AwaitReply(const Door& door) {
        engine().RunUntil([&] { return !door.controller->getTimeRequested; }, 20'000'000);
        ASSERT_FALSE(door.controller->getTimeRequested) << "the time service never answered";
        Step(1);
    }
    // Real (and calendar) time passes.
    void Wait(double seconds) {
        clock().Advance(seconds);
        Step(1);
    }

    std::shared_ptr<PrefsData> profile;
    testing_support::FakeTimeServer server;
};

}  // namespace jump_door_test
