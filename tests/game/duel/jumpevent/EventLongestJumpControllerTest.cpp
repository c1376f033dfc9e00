/*
 * Opens the door to the longest-jump event in the main menu against a local fake time server and
 * checks when it unlocks, what it lists and where it leads. A test sets the device clock and the
 * server's answer, opens the door, waits for the reply and then looks at the button, title and
 * list. The unlocked flag and the current difficulty are static, so they outlive a single menu,
 * and several tests rely on that. Server time decides whether the event opens; the device clock
 * only holds back the repeated request of the end timer. The last tests follow the ways out of the
 * door, to the event menu and to the event's map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/util/EditorFix.h"
#include "tests/game/duel/jumpevent/JumpDoorTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace jump_door_test;

// Checks the flag together with the widgets, so a door whose flag and display disagree fails.
void ExpectClosed(const Door& door) {
    EXPECT_FALSE(EventLongestJumpController::isUnlocked);
    EXPECT_FALSE(door.eventButton->interactable()) << "the open button is off";
    EXPECT_EQ(door.title->localizationId, "event_time_to_start");
    EXPECT_TRUE(door.list->items.empty()) << "no list while closed";
}

void ExpectOpen(const Door& door) {
    EXPECT_TRUE(EventLongestJumpController::isUnlocked);
    EXPECT_TRUE(door.eventButton->interactable());
    EXPECT_EQ(door.title->localizationId, "event_time_to_finish");
    // Stops before the loop indexes a list that is too short. An ASSERT leaves just this helper,
    // so the calling test goes on after it.
    ASSERT_EQ(door.list->items.size(), 3u) << "one item per difficulty";
    const char* names[] = {"difficulty_easy", "difficulty_medium", "difficulty_hard"};
    for (int i = 0; i < 3; ++i) {
        JumpEventDifficultyMenuItem* item = door.list->items[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->difficultyId, i);
        EXPECT_EQ(item->difficultyText->localizationId, names[i]);
        EXPECT_TRUE(item->gameObject().activeSelf());
    }
}

using EventUnlock = DoorTest;

// The door is closed between the request and the reply, which is why both states are checked.
// After that the open event is raised a second time, and an item's click must set the static
// difficulty that the event menu reads.
TEST_F(EventUnlock, ATimeAfterTheStartOpensTheEventAndListsEachDifficultyOnce) {
    server.Answer(TimeReply(At(1, 11)));
    Door door = Open();
    EXPECT_TRUE(door.controller->getTimeRequested) << "asked at start";
    ExpectClosed(door);
    AwaitReply(door);
    ExpectOpen(door);

    // Told again that the event is open, the list is built anew, not doubled.
    EventLongestJumpController::OnSetEventState.Raise(true);
    Step(1);
    EXPECT_EQ(door.list->items.size(), 3u);
    EXPECT_EQ(door.content->childCount(), 3);

    // An item opens the event menu of its difficulty.
    door.list->items[1]->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(EventLongestJumpController::currentDifficultyId, 1);
    EXPECT_EQ(EventLongestJumpController::currentDifficulty.difficulty, "medium");
    EXPECT_TRUE(door.eventMenu->isActive());
    EXPECT_EQ(server.requests(), 1);
}

// Once open, the event stays open: the main menu built after a ride asks for no time.
TEST_F(EventUnlock, AMainMenuBuiltAfterTheEventOpenedAsksNoTime) {
    SetDeviceClock(At(1, 11));
    server.Answer(TimeReply(At(1, 11)));
    Door first = Open();
    AwaitReply(first);
    ASSERT_TRUE(EventLongestJumpController::isUnlocked);

    // A second door stands for a menu built anew. It takes its state from the static flag and so
    // opens after a frame, without a reply.
    Door later = BuildDoor(engine(), "Later");
    Step(1);
    EXPECT_FALSE(later.controller->getTimeRequested);
    ExpectOpen(later);
    // Two periods of the 10 s end timer, to show that it does not ask again either once the event
    // is open.
    Wait(10.0);
    Wait(10.0);
    EXPECT_EQ(server.requests(), 1);
}

struct FailureCase {
    const char* name;
    const char* body;
    // When set, body is not used: the request goes to a port where nobody listens.
    bool refused = false;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class EventUnlockFailure : public DoorTest, public testing::WithParamInterface<FailureCase> {};

// A reply that fails or does not read keeps the event closed; the end timer asks again.
TEST_P(EventUnlockFailure, KeepsTheEventClosedAndTheEndTimerAsksAgain) {
    const FailureCase& c = GetParam();
    SetDeviceClock(At(1, 12));
    int port = server.port();
    std::unique_ptr<testing_support::FakeTimeServer> gone;
    // A temporary server is started to obtain a port and then destroyed, so the port is a real one
    // with no listener and the connection is refused. The fixture's own server is never reached,
    // hence zero requests in that case.
    if (c.refused) {
        gone = std::make_unique<testing_support::FakeTimeServer>();
        port = gone->port();
        gone.reset();
        InternetTime::SetSettings({"127.0.0.1", port, 1e9});
    } else {
        server.Answer(c.body);
    }
    Door door = Open();
    AwaitReply(door);
    ExpectClosed(door);
    EXPECT_EQ(server.requests(), c.refused ? 0 : 1);

    // Both the address and the answer are put right before the timer runs out, so the second
    // attempt can succeed in every case, including the refused one.
    InternetTime::SetSettings({"127.0.0.1", server.port(), 1e9});
    server.Answer(TimeReply(At(1, 12)));
    Wait(9.0);
    EXPECT_FALSE(door.controller->getTimeRequested) << "not before 10 s";
    Wait(1.0);
    EXPECT_TRUE(door.controller->getTimeRequested) << "the end timer asks again";
    AwaitReply(door);
    ExpectOpen(door);
}

// The replies fail at different stages: no JSON, no body, a time given as text, a readable time
// that is too early, and no connection. The number inside the text time is later than the one
// before the start, so it is turned away for its type and not its value.
INSTANTIATE_TEST_SUITE_P(Replies, EventUnlockFailure,
                         testing::Values(FailureCase{"not json", "the time is now"},
                                         FailureCase{"empty body", ""},
                                         FailureCase{"text time", R"({"ts":"1768176000000"})"},
                                         FailureCase{"before the start", R"({"ts":1767830400000})"},
                                         FailureCase{"refused connection", "", true}),
                         testing_support::CaseName{});

// The server holds its answer while two direct calls and two timer periods try to ask again. The
// wait for the first request comes before them, so they meet a request that is surely out. One
// request in total shows that the later ones were dropped, not queued.
TEST_F(EventUnlock, APendingRequestIsNotSentAgain) {
    SetDeviceClock(At(1, 12));
    server.Hang();
    Door door = Open();
    ASSERT_TRUE(server.WaitForRequests(1));
    door.controller->RequestInternetTime();
    door.controller->RequestInternetTime();
    // The end timer's re-check comes while the answer is still out.
    Wait(10.0);
    Wait(10.0);
    server.Answer(TimeReply(At(1, 12)));
    server.Release();
    AwaitReply(door);
    ExpectOpen(door);
    Wait(10.0);
    EXPECT_EQ(server.requests(), 1);
}

// The request at start does not look at the device's clock.
TEST_F(EventUnlock, ADeviceClockBeforeTheStartWithAnInternetTimeAfterItOpensAtMenuStart) {
    SetDeviceClock(At(1, 5));
    server.Answer(TimeReply(At(1, 11)));
    Door door = Open();
    AwaitReply(door);
    ExpectOpen(door);
}

// The end timer's re-check waits until the device's UTC clock has passed the start.
TEST_F(EventUnlock, ThePeriodicReCheckWaitsForTheDevicesUtcClock) {
    SetDeviceClock(At(1, 9, 23));
    server.Answer("no time");
    Door door = Open();
    AwaitReply(door);
    ExpectClosed(door);
    // From here on the server would open the event, so the device clock alone accounts for the
    // door staying closed through three timer periods.
    server.Answer(TimeReply(At(1, 11)));
    for (int i = 0; i < 3; ++i) Wait(10.0);
    EXPECT_EQ(server.requests(), 1) << "no re-check while the device's clock is before the start";
    EXPECT_FALSE(EventLongestJumpController::isUnlocked);

    // Just past the start: the next timer period asks, and the count rises from 1 to 2.
    SetDeviceClock(At(1, 10, 0, 1));
    Wait(10.0);
    EXPECT_TRUE(door.controller->getTimeRequested);
    AwaitReply(door);
    EXPECT_EQ(server.requests(), 2);
    ExpectOpen(door);
}

// The text is written when the door opens and again when the 10 s are full, not on every frame.
// After 9 s it still reads seven days, and a second later it reads seven days less 10 s.
TEST_F(EventUnlock, TheEndTimerShowsTheTimeLeftEvery10SecondsOfRealTime) {
    SetDeviceClock(At(1, 12));
    server.Answer(TimeReply(At(1, 12)));
    Door door = Open();
    EXPECT_EQ(door.endTime->text(), EditorFix::ToDaysTimeString(engine::TimeSpan::FromDays(7)));
    AwaitReply(door);
    Wait(9.0);
    EXPECT_EQ(door.endTime->text(), EditorFix::ToDaysTimeString(engine::TimeSpan::FromDays(7)));
    Wait(1.0);
    EXPECT_EQ(door.endTime->text(),
              EditorFix::ToDaysTimeString(engine::TimeSpan::FromDays(7) - engine::TimeSpan::FromSeconds(10)));
}

// Kept as it is: without a reset date that reads, the text stays and nothing asks again.
TEST_F(EventUnlock, AnUnreadableResetDateLeavesTheTextAndSkipsTheReCheck) {
    SetDeviceClock(At(1, 12));
    profile->longestJumpResetDate = "next monday";
    server.Answer("no time");
    Door door = Open();
    AwaitReply(door);
    ExpectClosed(door);
    // A good answer is made ready, so a repeated request would open the event. The count staying
    // at 1 shows that no such request was made.
    server.Answer(TimeReply(At(1, 12)));
    for (int i = 0; i < 3; ++i) Wait(10.0);
    EXPECT_EQ(door.endTime->text(), "-");
    EXPECT_EQ(server.requests(), 1);
}

struct StoredCase {
    const char* name;
    const char* storedName;
    // Index kept from the ride; it is trusted just when the entry at that index still has
    // storedName.
    int storedId;
    bool eventMenuShown;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredDifficulty : public DoorTest, public testing::WithParamInterface<StoredCase> {};

// On the way back from a ride: the stored difficulty's event menu, or the list when the
// stored index no longer names that difficulty.
TEST_P(StoredDifficulty, BackFromARideShowsItsMenuOrTheList) {
    const StoredCase& c = GetParam();
    server.Answer(TimeReply(At(1, 11)));
    Door door = Open();
    AwaitReply(door);
    LongestJumpDifficulty stored;
    stored.difficulty = c.storedName;
    // Thresholds kept from before the ride. The menu must show the configuration's values for that
    // difficulty in their place.
    stored.distances = {1, 2, 3};
    EventLongestJumpController::currentDifficulty = stored;
    EventLongestJumpController::currentDifficultyId = c.storedId;

    UiManager::OpenLongestJumpEventMenu();
    EXPECT_TRUE(UiManager::instance()->mainMenu->isActive());
    EXPECT_TRUE(door.difficultyMenu->isActive()) << "the list lies under the event menu";
    EXPECT_EQ(door.eventMenu->isActive(), c.eventMenuShown);
    if (c.eventMenuShown) {
        const auto& current = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties.at(
            static_cast<std::size_t>(c.storedId));
        EXPECT_EQ(EventLongestJumpController::currentDifficulty.distances, current.distances)
            << "the menu shows the thresholds in force";
    }
}

// Index and name must both agree. The list has entries 0 to 2, so 3 and -1 fall outside it; "hard"
// at 0 finds easy, and "expert" at 1 finds medium. In each of these the list stays in front
// instead.
INSTANTIATE_TEST_SUITE_P(Cases, StoredDifficulty,
                         testing::Values(StoredCase{"still named", "hard", 2, true},
                                         StoredCase{"past the end", "hard", 3, false},
                                         StoredCase{"negative", "easy", -1, false},
                                         StoredCase{"another difficulty now", "hard", 0, false},
                                         StoredCase{"renamed", "expert", 1, false}),
                         testing_support::CaseName{});

// The configuration is emptied before the door is built. Unlocking depends on the time alone, so
// the event opens with nothing in it, and the way back from a ride must cope with having no entry
// to look up.
TEST_F(EventUnlock, AnEmptyDifficultyListShowsAnEmptyList) {
    FbRemoteConfig::longestJumpDifficultiesConfig.difficulties.clear();
    server.Answer(TimeReply(At(1, 11)));
    Door door = Open();
    AwaitReply(door);
    EXPECT_TRUE(EventLongestJumpController::isUnlocked);
    EXPECT_TRUE(door.list->items.empty());
    EXPECT_EQ(door.content->childCount(), 0);

    UiManager::ShowEventLongestJump();
    EXPECT_TRUE(door.difficultyMenu->isActive());
    UiManager::OpenLongestJumpEventMenu();
    EXPECT_FALSE(door.eventMenu->isActive()) << "no difficulty to show";
}

// The static entry points can be called before a menu exists; with a null instance they must
// return without touching the event's state.
TEST_F(EventUnlock, TheRegistrysDoorsDoNothingWithoutARegistry) {
    ASSERT_EQ(UiManager::instance(), nullptr);
    UiManager::ShowEventLongestJump();
    UiManager::OpenLongestJumpEventMenu();
    EXPECT_FALSE(EventLongestJumpController::isUnlocked);
}

TEST_F(EventUnlock, StartGameplayLoadsTheEventMapsScene) {
    engine::SceneManager::RegisterScene("EventMapScene", [](engine::Scene&) {});
    server.Answer(TimeReply(At(1, 11)));
    Door door = Open();
    auto maps = std::make_shared<MapDataSO>();
    MapData map;
    // StartGameplay finds the scene through the map id in the configuration, so the map made here
    // has to carry the same id.
    map.mapId = FbRemoteConfig::longestJumpDifficultiesConfig.map_id;
    map.sceneName = "EventMapScene";
    maps->maps.push_back(map);

    engine::LogCapture log;
    door.controller->StartGameplay();
    // The first call has no map data and must end with a logged error; the second, after mapsData
    // is set, loads the scene.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no map")) << "no maps: nothing loads";
    door.controller->mapsData = maps;
    door.controller->StartGameplay();
    Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "EventMapScene");
}

}  // namespace
