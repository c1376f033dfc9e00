/*
 * Checks the hub of a ride, GameController, and the triggers that work beside it: the finish line,
 * the relay to listeners and the jump place. The trigger tests hand a collider straight to
 * OnTriggerEnter instead of riding through, while clock, start state and bike spawning need
 * stepped frames. The ride clock, the game state and the finish event are static, so a test writes
 * or reads them without going through a particular hub. NetworkClient::IsOnlineGame marks a duel
 * and is set before the hub is created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/prefabs/BikePrefab.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/sound/PlayerSoundController.h"
#include "game/ride/track/CollideWithPlayer.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "game/ride/track/TriggerJumpPlace.h"
#include "tests/game/ride/track/TrackTestSupport.h"

using engine::Vector3;
using namespace track_test;

namespace {

class RaceHub : public TrackTest {};

engine::Collider& FrameOf(PlayerController& bike) {
    return *bike.gameObject().GetComponent<engine::BoxCollider>();
}

TEST_F(RaceHub, TheFinishFiresOncePerBikePerRideWithTheClock) {
    engine::GameObject& line = engine::GameObject::Create("FinishLine");
    auto* finish = line.AddComponent<GameFinishedCollision>();
    EXPECT_EQ(GameFinishedCollision::instance.Get(), finish);
    std::vector<float> times;
    int actions = 0;
    auto s = GameController::OnGameFinished.Subscribe([&](float t) { times.push_back(t); });
    auto a = finish->triggerPlayerAction.Subscribe([&] { ++actions; });
    FlatRoad();
    PlayerController& one = Bike({0, 1, 0});
    PlayerController& two = Bike({5, 1, 0});
    // Bike one enters at 12.5, and its wheel and second entry add nothing; bike two enters at
    // 13.0. That leaves the times 12.5 and 13.0 and two actions, so a finish is remembered by bike
    // and not by collider.
    GameController::gameTime = 12.5f;
    finish->OnTriggerEnter(FrameOf(one));
    // Its wheels, and the frame again: the same bike.
    finish->OnTriggerEnter(*one.bicycleCode->coll_frontWheel);
    finish->OnTriggerEnter(FrameOf(one));
    GameController::gameTime = 13.0f;
    finish->OnTriggerEnter(FrameOf(two));
    EXPECT_EQ(times, (std::vector<float>{12.5f, 13.0f}));
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(finish->HasFinished(one.gameObject()));
}

TEST_F(RaceHub, TheFinishAndTheRelaysHearOnlyPlayers) {
    engine::GameObject& line = engine::GameObject::Create("FinishLine");
    auto* finish = line.AddComponent<GameFinishedCollision>();
    auto* relay = line.AddComponent<CollideWithPlayer>();
    int finished = 0, relayed = 0;
    auto s = GameController::OnGameFinished.Subscribe([&](float) { ++finished; });
    auto r = relay->ActionOnTrigger.Subscribe([&] { ++relayed; });
    engine::GameObject& rock = engine::GameObject::Create("Rock");
    auto* box = rock.AddComponent<engine::BoxCollider>();
    finish->OnTriggerEnter(*box);
    relay->OnTriggerEnter(*box);
    EXPECT_EQ(finished + relayed, 0);
    // The tag alone turns the same collider into a player. Unlike the finish, the relay keeps no
    // memory, so two entries give two calls.
    rock.SetTag("Player");
    relay->OnTriggerEnter(*box);
    relay->OnTriggerEnter(*box);
    EXPECT_EQ(relayed, 2);
}

TEST_F(RaceHub, ASingleRideClocksOnlyWhileTheScreenLetsIt) {
    GameController& track = Controller();
    Step(1);
    EXPECT_FLOAT_EQ(GameController::gameTime, 0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(GameController::gameTime, 0.0f);
    // The 31 frames before this leave the clock at zero. From here 60 frames add one second, and
    // at half time scale the next 60 add 0.5, giving 1.5: the clock follows scaled game time.
    track.canUpdateGameTimer = true;
    Step(60);
    EXPECT_NEAR(GameController::gameTime, 1.0f, 1e-3f);
    engine::Time::SetTimeScale(0.5f);
    Step(60);
    EXPECT_NEAR(GameController::gameTime, 1.5f, 1e-3f);
}

TEST_F(RaceHub, ADuelIsNotClockedHere) {
    NetworkClient::IsOnlineGame = true;
    GameController& track = Controller();
    track.canUpdateGameTimer = true;
    Step(60);
    EXPECT_FLOAT_EQ(GameController::gameTime, 0.0f);
}

TEST_F(RaceHub, MirrorsTheDuelStateAndASingleRideStartsBeforeItsCount) {
    // A duel left mid-race leaves its state behind.
    GameController::gameState = GameState::GameStarted;
    Controller();
    Step(1);
    EXPECT_EQ(GameController::gameState, GameState::BeforeStartCountdown);
    // The hub takes the state over inside the raise, so no Step is needed before it is checked.
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    EXPECT_EQ(GameController::gameState, GameState::GameStarted);
}

TEST_F(RaceHub, ASingleRideSpawnsItsBikeAtTheMapsMarker) {
    FlatRoad();
    engine::GameObject& marker = engine::GameObject::Create(GameController::kSpawnMarkerName);
    marker.transform().SetPositionAndRotation({4, 1, 7}, engine::Quaternion::Euler(0, 90, 0));
    engine::GameObject& g = engine::GameObject::Create("GameController");
    auto* track = g.AddComponent<GameController>();
    // Assigned after the hub was added but before its first frame, which is when the bike is
    // spawned at the marker.
    track->playerBike = content::BikePrefab();
    Step(1);
    PlayerController* bike = track->spawnedBike.Get();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(PlayerController::Instance.Get(), bike);
    EXPECT_NEAR((bike->transform().position() - Vector3(4, 1, 7)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(bike->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(RaceHub, ADuelSpawnsNoBikeHere) {
    NetworkClient::IsOnlineGame = true;
    engine::GameObject::Create(GameController::kSpawnMarkerName);
    engine::GameObject& g = engine::GameObject::Create("GameController");
    auto* track = g.AddComponent<GameController>();
    // Marker and prefab are both present as in the single ride, so the online flag is what
    // explains the missing bike.
    track->playerBike = content::BikePrefab();
    Step(1);
    EXPECT_FALSE(track->spawnedBike);
}

TEST_F(RaceHub, TheFinishCameraShowsOnlyWithARaceHub) {
    // Runs before a hub exists, so the static call has to cope without one.
    GameController::StartGameFinishCameraShowcase();
    engine::GameObject& camera = engine::GameObject::Create("FinishCamera");
    auto* animator = camera.AddComponent<engine::Animator>();
    engine::GameObject& g = engine::GameObject::Create("GameController");
    // Kept inactive until the camera's animator is assigned, because the animator has to be off
    // once the hub is active; the showcase call then turns it on.
    g.SetActive(false);
    auto* track = g.AddComponent<GameController>();
    track->gameFinishCameraAnimation = animator;
    g.SetActive(true);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(g.transform().root().gameObject().name(), "GameController");
    EXPECT_NE(engine::GameObject::Find("rotationHelper"), nullptr);
    GameController::StartGameFinishCameraShowcase();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetTrigger("show"));
    EXPECT_FLOAT_EQ(GameController::playerShowcaseTime, 2.0f);
}

TEST_F(RaceHub, OnDestructionTheFinishEventIsEmptied) {
    GameController& track = Controller();
    int heard = 0;
    auto s = GameController::OnGameFinished.Subscribe([&](float) { ++heard; });
    // Destroyed at once, with the subscription in s still held, so a silent raise shows that the
    // event was cleared along with the hub.
    engine::DestroyImmediate(&track.gameObject());
    GameController::OnGameFinished.Raise(1.0f);
    EXPECT_EQ(heard, 0);
}

TEST_F(RaceHub, AJumpTriggerGivesARiddenBikeItsCurvesAndAJump) {
    FlatRoad();
    PlayerController& bike = Bike({0, 1, 0});
    bike.PlayerSpeed = 30.0f;
    engine::GameObject& g = engine::GameObject::Create("JumpTrigger");
    auto* jump = g.AddComponent<TriggerJumpPlace>();
    // 2 differs from the index an untouched bike has, which is 0 in the riderless test below, so a
    // match proves the trigger wrote it.
    jump->distToGroundCurveIndex = 2;
    jump->useJumpWindSoundCurve = true;
    jump->OnTriggerEnter(FrameOf(bike));
    EXPECT_EQ(bike.jumpController->currentDistanceCurveIndex, 2);
    EXPECT_TRUE(bike.playerSoundController->useWindJumpCurve);
    EXPECT_TRUE(bike.bikeAnim->jumpTriggered);
    EXPECT_FLOAT_EQ(bike.bikeAnim->fallDelayTime, TriggerJumpPlace::kFallDetectionDelay);
}

TEST_F(RaceHub, AJumpTriggerLeavesABikeWithoutARider) {
    FlatRoad();
    PlayerController& bike = Bike({0, 1, 0});
    bike.PlayerSpeed = 30.0f;
    // Taken before the reference is cleared, so the rider can still be asked whether it was told
    // to jump; Reset only cuts the bike's link to it.
    biker_logic_mecanim* rider = bike.bikeAnim.Get();
    bike.bikeAnim.Reset();
    engine::GameObject& g = engine::GameObject::Create("JumpTrigger");
    auto* jump = g.AddComponent<TriggerJumpPlace>();
    jump->distToGroundCurveIndex = 2;
    jump->OnTriggerEnter(FrameOf(bike));
    EXPECT_EQ(bike.jumpController->currentDistanceCurveIndex, 0);
    EXPECT_FALSE(rider->jumpTriggered);
}

TEST_F(RaceHub, ASingleRidesRiderIsReleasedAtCreation) {
    FlatRoad();
    PlayerController& bike = Bike({0, 1, 0});
    EXPECT_TRUE(bike.bikeAnim->bikeUnlocked);
}

}  // namespace
