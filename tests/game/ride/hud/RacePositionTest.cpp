/*
 * Places two bikes by hand along a straight course, steps the engine frame by frame and reads back
 * which rider PlayersIndicatorsController puts first. The cards, the place text and the clock's
 * animator should all agree on the answer. A test calls Finish() when it needs a finish in the
 * scene, then Attach() to hand over the bikes and set the race going, then Frame() for each pair
 * of positions. The controller carries each rider's checkpoint from frame to frame, so earlier
 * frames shape later results.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "game/services/localization/LocalizationManager.h"
#include "tests/game/ride/track/TrackTestSupport.h"

using engine::Vector3;
using QEL::Localization::LocalizationManager;

namespace {

// A duel's two bikes on a straight course (a control point every 10 m along z), held
// where a test puts them, with both rider cards, the place text and the race clock.
class RacePosition : public track_test::TrackTest {
protected:
    // Both bikes start at z = 5, half way between points 0 and 1, and one metre either side of the
    // centre line, so only z can part them.
    void SetUp() override {
        TrackTest::SetUp();
        FlatRoad();
        Course({{0, 1, 0}, {0, 1, 10}, {0, 1, 20}, {0, 1, 30}, {0, 1, 40}});
        track = &Controller();
        player = &Held(Bike({1.0f, 1.0f, 5.0f}));
        opponent = &Held(Bike({-1.0f, 1.0f, 5.0f}));
        engine::GameObject& ui = engine::GameObject::Create("Overlay");
        controller = ui.AddComponent<PlayersIndicatorsController>();
        // With no delay the two steps in Attach() are enough for the controller to start; a test
        // that wants a delay sets it before calling Attach().
        controller->startDelay = 0.0f;
        controller->playerIndicator =
            engine::GameObject::Create("Player").AddComponent<InGamePlayerIndicator>();
        controller->opponentIndicator =
            engine::GameObject::Create("Opponent").AddComponent<InGamePlayerIndicator>();
        controller->textPositionOnGui = engine::GameObject::Create("Place").AddComponent<engine::Text>();
        controller->timerTextAnimator = engine::GameObject::Create("Clock").AddComponent<engine::Animator>();
        controller->positionSprites = {Sprite("first"), Sprite("second")};
    }
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
        return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{}, engine::Vector2{}, 100.0f);
    }
    // A kinematic body isn't moved by gravity or contacts, so a position set by a test holds until
    // the next one.
    static PlayerController& Held(PlayerController& bike) {
        bike.playerRigidbody->SetIsKinematic(true);
        return bike;
    }
    void Finish() { engine::GameObject::Create("Finish").AddComponent<GameFinishedCollision>(); }
    // Both cards get their bikes; the controller's start (no delay) is over two frames
    // later, and the race is on (the hub's own start puts a single ride before its count).
    void Attach() {
        PlayersIndicatorsController::InitializeIndicator(*player, false);
        PlayersIndicatorsController::InitializeIndicator(*opponent, true);
        Step(2);
        GameController::gameState = GameState::GameStarted;
    }
    // One frame with the player at z (x = 1) and the opponent at z (x = -1).
    void Frame(float playerZ, float opponentZ) {
        player->playerRigidbody->SetPosition({1.0f, 1.0f, playerZ});
        opponent->playerRigidbody->SetPosition({-1.0f, 1.0f, opponentZ});
        Step();
    }
    InGamePlayerIndicator& PlayerCard() { return *controller->playerIndicator; }
    InGamePlayerIndicator& OpponentCard() { return *controller->opponentIndicator; }
    std::string PlaceText() { return controller->textPositionOnGui->text(); }

    GameController* track = nullptr;
    PlayerController* player = nullptr;
    PlayerController* opponent = nullptr;
    PlayersIndicatorsController* controller = nullptr;
};

struct PlaceCase {
    std::string name;
    std::vector<std::pair<float, float>> frames;  // (player z, opponent z)
    bool playerLeads;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Places : public RacePosition, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Places, DecideTheCardsThePlaceTextAndTheClock) {
    Finish();
    Attach();
    // An even first frame gives both riders the same starting point before the case moves them:
    // with {6, 5} the player goes from 5 to 6 while the opponent stays.
    Frame(5, 5);
    for (auto [p, o] : GetParam().frames) Frame(p, o);
    const bool leads = GetParam().playerLeads;
    const std::string first = LocalizationManager::GetText("position_1");
    const std::string second = LocalizationManager::GetText("position_2");
    // A missing key would give the same placeholder for both places, and the text checks below
    // could then pass whoever leads.
    ASSERT_NE(first, LocalizationManager::kMissing);
    ASSERT_NE(second, LocalizationManager::kMissing);
    // Places count from zero: 0 leads, 1 follows, and -1 means no place has been given.
    EXPECT_EQ(PlayerCard().position, leads ? 0 : 1);
    EXPECT_EQ(OpponentCard().position, leads ? 1 : 0);
    EXPECT_EQ(PlayerCard().positionText, leads ? first : second);
    EXPECT_EQ(OpponentCard().positionText, leads ? second : first);
    EXPECT_EQ(PlayerCard().positionSprite, controller->positionSprites[leads ? 0 : 1]);
    EXPECT_EQ(PlaceText(), leads ? first : second);
    EXPECT_EQ(controller->timerTextAnimator->GetBool("winning"), leads);
}

// The last two cases first bring both riders to z = 6, so they share a point, and then part them
// by one metre: 8 against 7 puts the player ahead, 7 against 8 behind.
INSTANTIATE_TEST_SUITE_P(
    Table, Places,
    ::testing::Values(PlaceCase{"a tie puts the player first", {{5, 5}}, true},
                      PlaceCase{"the player past more points leads", {{6, 5}}, true},
                      PlaceCase{"the opponent past more points leads", {{5, 6}}, false},
                      PlaceCase{"on the same point the nearer to the next leads", {{6, 6}, {8, 7}}, true},
                      PlaceCase{
                          "on the same point the farther from the next follows", {{6, 6}, {7, 8}}, false}),
    ride_test::CaseName<PlaceCase>);

// The opponent ends a metre ahead, yet without a GameFinishedCollision no place is decided: the
// text says first and both cards stay at -1.
TEST_F(RacePosition, WithoutAFinishTheTextSaysFirstAndNoCardGetsAPlace) {
    Attach();
    Frame(5, 5);
    Frame(5, 6);
    EXPECT_EQ(PlaceText(), LocalizationManager::GetText("position_1"));
    EXPECT_EQ(PlayerCard().position, -1);
    EXPECT_EQ(OpponentCard().position, -1);
}

TEST_F(RacePosition, NothingIsDecidedBeforeTheStartDelay) {
    controller->startDelay = 1.0f;
    Finish();
    Attach();
    Frame(5, 6);
    Frame(5, 7);
    EXPECT_FALSE(controller->canUpdate);
    EXPECT_EQ(PlayerCard().position, -1);
    // At sixty steps a second 70 frames last about 1.17 s, enough to outlast the delay of 1 s.
    for (int i = 0; i < 70; ++i) Frame(5, 6);
    ASSERT_TRUE(controller->canUpdate);
    Frame(5, 6);
    Frame(5, 7);
    EXPECT_EQ(PlayerCard().position, 1);
}

TEST_F(RacePosition, AfterTheRacePlacesFreezeButTheDistanceGoesOn) {
    Finish();
    Attach();
    Frame(5, 5);
    Frame(6, 5);
    ASSERT_EQ(PlayerCard().position, 0);
    GameController::gameState = GameState::GameFinished;
    Frame(6, 6);
    Frame(6, 7);
    // The opponent is now 9 m ahead and 2 m to the side, so the distance is the root of 85, about
    // 9.22, while the player keeps place 0.
    Frame(6, 15);
    EXPECT_EQ(PlayerCard().position, 0);
    EXPECT_NEAR(OpponentCard().distance, Vector3::Distance({1, 1, 6}, {-1, 1, 15}), 1e-4f);
}

TEST_F(RacePosition, ARespawnAheadStartsTheRiderCountingFromThere) {
    Finish();
    Attach();
    Frame(5, 5);
    Frame(6, 6);
    ASSERT_EQ(controller->playerNearestCheckpoint, 1);
    // Put back far ahead, the player must not stay behind the opponent for the rest of the ride.
    player->playerRigidbody->SetPosition({0.0f, 1.0f, 29.0f});
    track->RestartPlayer(*player);
    // The restart itself has to move the count: index 3, the point at z = 30, is expected before
    // any further step.
    EXPECT_EQ(controller->playerNearestCheckpoint, 3);
    EXPECT_EQ(controller->opponentNearestCheckpoint, 1);
    opponent->playerRigidbody->SetPosition({-1.0f, 1.0f, 7.0f});
    Step();
    player->playerRigidbody->SetPosition({0.0f, 1.0f, 31.0f});
    Step();
    // Point 3 is still the closest at z = 31, but it lies behind, so 4 is expected.
    EXPECT_EQ(controller->playerNearestCheckpoint, 4);
    EXPECT_EQ(PlayerCard().position, 0);
}

TEST_F(RacePosition, RidersStartingPastTheFirstPointsCountFromTheNearest) {
    Finish();
    Attach();
    Frame(15, 15);
    // z = 15 is as far from point 1 as from point 2, and the lower index is expected.
    EXPECT_EQ(controller->playerNearestCheckpoint, 1);
    Frame(16, 15);
    EXPECT_EQ(controller->playerNearestCheckpoint, 2);
    EXPECT_EQ(controller->opponentNearestCheckpoint, 1);
    EXPECT_EQ(PlayerCard().position, 0);
}

TEST_F(RacePosition, ACardGetsItsBikeOnceTheControllerExists) {
    engine::Destroy(&controller->gameObject());
    Step();
    // No controller exists at this moment, so the bike has to be kept until one turns up.
    PlayersIndicatorsController::InitializeIndicator(*opponent, true);
    Step(3);
    engine::GameObject& ui = engine::GameObject::Create("Overlay2");
    auto* late = ui.AddComponent<PlayersIndicatorsController>();
    late->opponentIndicator = engine::GameObject::Create("Opponent2").AddComponent<InGamePlayerIndicator>();
    Step(2);
    EXPECT_EQ(late->opponentIndicator->playerController.Get(), opponent);
    EXPECT_EQ(late->playerIndicator.Get(), nullptr);
}

}  // namespace
