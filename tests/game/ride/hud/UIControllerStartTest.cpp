/*
 * Records each timer tick and state change with its real time while the overlay counts a single
 * ride in, then compares the list with 3, 2, 1 and the start. The overlay begins the count once a
 * bike exists, and a second after the start it lets the hub's race clock run. Online games get no
 * such count. The events are static, so SetUp subscribes and TearDown must unsubscribe.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/hud/UIController.h"
#include "game/ride/track/GameController.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// The race overlay's start with the race scene's hub; the bike comes when a test says.
class OverlayStart : public ride_test::RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        FlatRoad();
        game = engine::GameObject::Create("GameController").AddComponent<GameController>();
        subscriptions += NetworkClientActions::OnUpdateGameStartTimer().Subscribe([this](int i) {
            events.emplace_back("tick " + std::to_string(i), engine::Time::realtimeSinceStartup());
        });
        subscriptions += NetworkClientActions::OnGameStateChanged().Subscribe([this](GameState s) {
            events.emplace_back("state " + std::to_string(static_cast<int>(s)),
                                engine::Time::realtimeSinceStartup());
        });
        // A static hook, replaced for each test, that counts how often the overlay announces a
        // ride.
        UIController::StartGameplay() = [this] { ++ridesStarted; };
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must go before it does; a later event would
        // otherwise call into a destroyed object.
        subscriptions.Clear();
        RideTest::TearDown();
    }
    UIController& Overlay() {
        auto* ui = engine::GameObject::Create("UIController").AddComponent<UIController>();
        ui->tutorialNoOpponentButton = [this] { ++tutorialSteps; };
        return *ui;
    }
    // Adding a half rounds to the nearest whole frame: 3.1 s becomes 186 steps.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [name, at] : events) out.push_back(name);
        return out;
    }

    GameController* game = nullptr;
    engine::SubscriptionBag subscriptions;
    std::vector<std::pair<std::string, double>> events;
    int ridesStarted = 0;
    int tutorialSteps = 0;
};

struct CountCase {
    std::string name;
    float timeScale;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class SingleRideCount : public OverlayStart, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SingleRideCount, ThreeTwoOneInRealTimeThenTheRaceAndASecondLaterTheClock) {
    engine::Time::SetTimeScale(GetParam().timeScale);
    NetworkClient::IsOnlineGame = false;
    // The match keeps a state of its own beside the ride's. This leftover value must neither stop
    // the count nor be changed by it.
    NetworkClient::gameState = GameState::GameFinished;  // a duel left earlier
    Bike();
    Overlay();
    Step();
    EXPECT_EQ(ridesStarted, 1);
    const double start = engine::Time::realtimeSinceStartup();

    // Each wait may end up to a frame late, so the extra tenth of a second, six frames, leaves
    // room for all three.
    StepSeconds(3.1);
    ASSERT_EQ(Names(), (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "state 4"}));
    // Each tick a real second after the one before, within the frame a wait ends on.
    double previous = start;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(events[i].second - previous, 1.0, 1.0 / 60.0 + 1e-9) << events[i].first;
        previous = events[i].second;
    }
    EXPECT_EQ(events[3].second, events[2].second) << "the race starts right after the tick 1";
    EXPECT_EQ(NetworkClient::gameState, GameState::GameFinished) << "the match's own state stays";
    EXPECT_FALSE(game->canUpdateGameTimer);
    EXPECT_EQ(tutorialSteps, 0);

    StepSeconds(1.0);
    EXPECT_TRUE(game->canUpdateGameTimer);
    EXPECT_EQ(tutorialSteps, 1);
    // Further time must bring no second count and no repeated announcement.
    StepSeconds(3.0);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(ridesStarted, 1);
}

// A time scale of 0 stops scaled time, so that case passes only if the waits run on real time.
INSTANTIATE_TEST_SUITE_P(Overlay, SingleRideCount,
                         ::testing::Values(CountCase{"time scale 1", 1.0f}, CountCase{"time scale 0", 0.0f}),
                         testing_support::CaseName());

TEST_F(OverlayStart, TheCountWaitsForTheOwnBike) {
    Overlay();
    StepSeconds(5.0);
    // The announcement doesn't wait for the bike; only the count does.
    EXPECT_EQ(ridesStarted, 1);
    EXPECT_TRUE(events.empty());
    Bike();
    StepSeconds(4.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "state 4"}));
}

TEST_F(OverlayStart, ADuelHasNoOverlayCount) {
    NetworkClient::IsOnlineGame = true;
    Bike();
    Overlay();
    // Six seconds is longer than a whole single-ride count with the clock's extra second, so
    // silence here isn't just a late start.
    StepSeconds(6.0);
    EXPECT_EQ(ridesStarted, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(game->canUpdateGameTimer);
}

TEST_F(OverlayStart, WithoutTheAdsTheTutorialOrTheHubTheStartIsOnlyLogged) {
    engine::LogCapture log;
    UIController::StartGameplay() = nullptr;
    engine::DestroyImmediate(game);
    Bike();
    // Created without Overlay(), so the tutorial hook stays unset. With the hub and the ride hook
    // gone too, the count must still run to its end.
    engine::GameObject::Create("UIController").AddComponent<UIController>();
    StepSeconds(4.5);
    EXPECT_TRUE(log.Contains("no ad manager is told"));
    EXPECT_TRUE(log.Contains("no tutorial step follows the start"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "state 4"}));
}

}  // namespace
