/*
 * Checks how a bike is put back on its course: which control point is chosen, which way the bike
 * then faces and when the hub does it unasked. RestartPlayer returns the index of the chosen
 * point, or -1 without points. The bike's passedPoint ties the parts together: riding moves it
 * forward, a restart writes it, and it bounds the next search. HubRespawn makes no restart call
 * and only steps frames until the distance from the road decides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/track/BikePathController.h"
#include "tests/game/ride/track/TrackTestSupport.h"
#include "tests/support/CaseNames.h"

using engine::Vector3;
using namespace track_test;

namespace {

// Heading in degrees: on these courses 0 faces along +z and 90 along +x.
float Yaw(const engine::Rigidbody& body) { return body.rotation().eulerAngles().y; }

TEST(NearestControlPoint, TakesTheEarlierOfEqualDistancesAndKeepsToItsRange) {
    std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}};
    // Points are 10 m apart and both range ends count: z 5 is equally far from 0 and 1 and gives
    // 0, while z 0 searched from 2 gives 2. A last index of 99 is cut to the list's end, and an
    // empty list gives -1.
    EXPECT_EQ(NearestControlPoint(points, {0, 0, 5}, 0, 3), 0);
    EXPECT_EQ(NearestControlPoint(points, {0, 0, 15}, 0, 3), 1);
    EXPECT_EQ(NearestControlPoint(points, {0, 0, 29}, 0, 3), 3);
    EXPECT_EQ(NearestControlPoint(points, {0, 0, 0}, 2, 3), 2);
    EXPECT_EQ(NearestControlPoint(points, {0, 0, 0}, 2, 99), 2);
    EXPECT_EQ(NearestControlPoint({}, {0, 0, 0}, 0, 3), -1);
}

class Respawn : public TrackTest {};

TEST_F(Respawn, BetweenTwoPointsAtEqualDistanceTakesTheEarlierFacingTheNext) {
    FlatRoad();
    Course({{0, 1, 0}, {0, 1, 10}, {10, 1, 10}});
    GameController& track = Controller();
    PlayerController& bike = Bike({0.0f, 1.0f, 5.0f});
    bike.playerRigidbody->SetVelocity({3, 0, 3});
    // The checks below run without a frame in between, so the call itself moves the body, stops it
    // and writes passedPoint.
    int chosen = track.RestartPlayer(bike);
    EXPECT_EQ(chosen, 0);
    engine::Rigidbody& body = *bike.playerRigidbody;
    EXPECT_NEAR(body.position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(body), 0.0f, 0.01f);
    EXPECT_NEAR(body.velocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_TRUE(bike.input->restartBike);
    EXPECT_EQ(bike.bikePathController->passedPoint, 0);
}

TEST_F(Respawn, FacesTheNextPointLevelWhateverTheHeights) {
    FlatRoad();
    // Point 2 lies 7 m above point 1 and 10 m away; aiming straight at it would pitch the bike by
    // about 35 degrees.
    Course({{0, 1, 0}, {0, 1, 10}, {10, 8, 10}});
    GameController& track = Controller();
    PlayerController& bike = Bike({1.0f, 1.0f, 11.0f});
    EXPECT_EQ(track.RestartPlayer(bike), 1);
    engine::Vector3 e = bike.playerRigidbody->rotation().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 0.01f);
    EXPECT_NEAR(e.x, 0.0f, 0.01f);
    EXPECT_NEAR(e.z, 0.0f, 0.01f);
}

TEST_F(Respawn, AtTheLastPointFacesThatPointSoKeepsTheHelpersHeading) {
    FlatRoad();
    Course({{0, 1, 0}, {0, 1, 10}});
    GameController& track = Controller();
    PlayerController& bike = Bike({0.0f, 1.0f, 14.0f});
    // 45 differs from the helper's 0, so the result shows that the bike's own heading is not kept.
    bike.playerRigidbody->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(track.RestartPlayer(bike), 1);
    // The look point is the bike's own position: the helper does not turn, and the bike
    // takes the helper's heading (it has not turned yet), level.
    EXPECT_NEAR(Yaw(*bike.playerRigidbody), 0.0f, 0.01f);
    EXPECT_TRUE(bike.playerRigidbody->rotation().IsFinite());
}

TEST_F(Respawn, StillWorksOnceTheControllerHasOutlivedItsScene) {
    // The first controller survives the scene change; everything else of its scene goes.
    GameController& track = Controller();
    engine::SceneManager::RegisterScene("NextRace", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("NextRace");
    Step();
    ASSERT_EQ(GameController::Instance(), &track);
    // The course is built only after the scene change, so the surviving hub has to work with the
    // new one at the restart.
    FlatRoad();
    Course({{0, 1, 0}, {0, 1, 10}, {10, 1, 10}});
    PlayerController& bike = Bike({1.0f, 1.0f, 11.0f});
    EXPECT_EQ(track.RestartPlayer(bike), 1);
    EXPECT_NEAR(Yaw(*bike.playerRigidbody), 90.0f, 0.01f);
}

TEST_F(Respawn, OnAHairpinKeepsToTheBikesProgress) {
    // Out along +z, round, and back along -z 8 m to the side: a bike at the start of the
    // outward leg stands nearer to the return leg's end.
    std::vector<Vector3> points;
    for (int i = 0; i <= 10; ++i) points.push_back({0.0f, 1.0f, i * 4.5f});
    for (int i = 10; i >= 0; --i) points.push_back({8.0f, 1.0f, i * 4.5f});
    FlatRoad();
    Course(points);
    GameController& track = Controller();
    // The bike is 6 m from point 1 and only 2 m from point 20, so distance alone would pick the
    // return leg; bounding the search by passedPoint is what prevents that.
    PlayerController& bike = Bike({6.0f, 1.0f, 4.5f});
    BikePathController& progress = *bike.bikePathController;
    // Nearest of all is point 20 (8, 1, 4.5); the bike has only come by point 1.
    EXPECT_EQ(NearestControlPoint(points, bike.playerRigidbody->position(), 0, 21), 20);
    progress.passedPoint = 1;
    EXPECT_EQ(track.RestartPlayer(bike), 1);
    EXPECT_EQ(progress.passedPoint, 1);
    // Never further than a few ahead either.
    bike.playerRigidbody->SetPosition({0.0f, 1.0f, 45.0f});
    EXPECT_EQ(track.RestartPlayer(bike), 1 + GameController::kRespawnLookAhead);
}

TEST_F(Respawn, ProgressMovesOnOnlyForwardAsTheBikeRides) {
    std::vector<Vector3> points;
    for (int i = 0; i <= 20; ++i) points.push_back({0.0f, 1.0f, i * 4.5f});
    FlatRoad();
    Course(points);
    // z 9.2 is nearest to point 2 at 9.0. Later, z 20 is 2.0 from point 4 at 18 and 2.5 from point
    // 5 at 22.5, so it gives 4.
    PlayerController& bike = Bike({0.0f, 1.0f, 9.2f});
    BikePathController& progress = *bike.bikePathController;
    Step(1);
    EXPECT_EQ(progress.passedPoint, 2);
    bike.playerRigidbody->SetPosition({0.0f, 1.0f, 20.0f});
    Step(1);
    EXPECT_EQ(progress.passedPoint, 4);
    bike.playerRigidbody->SetPosition({0.0f, 1.0f, 0.0f});
    Step(1);
    EXPECT_EQ(progress.passedPoint, 4);
    // A jump of more than the look-ahead is not followed.
    bike.playerRigidbody->SetPosition({0.0f, 1.0f, 80.0f});
    Step(1);
    EXPECT_EQ(progress.passedPoint, 4 + GameController::kRespawnLookAhead);
}

TEST_F(Respawn, WithoutControlPointsLogsAndLeavesTheBike) {
    FlatRoad();
    Course({});
    GameController& track = Controller();
    PlayerController& bike = Bike({3.0f, 1.0f, 3.0f});
    engine::LogCapture log;
    EXPECT_EQ(track.RestartPlayer(bike), -1);
    EXPECT_NEAR(bike.playerRigidbody->position().x, 3.0f, 1e-5f);
    EXPECT_FALSE(bike.input->restartBike);
    bool logged = false;
    for (const auto& e : log.entries())
        logged = logged || e.message.find("no control points") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A level sheet 400 m square on a layer, its top at y = 0.
void Sheet(int layer, const char* tag = nullptr) {
    engine::GameObject& g = engine::GameObject::Create("Sheet");
    g.SetLayer(layer);
    if (tag) g.SetTag(tag);
    g.AddComponent<engine::MeshCollider>()->SetSharedMesh(
        content::ProfileStrip(-200.0f, 200.0f, {{-200.0f, 0.0f}, {200.0f, 0.0f}}, 10.0f));
}

struct HubCase {
    const char* name;
    int layer;
    const char* tag;
    // The strip's edge is at x = 3, so 30 means a road distance of 27 and 20 means 17.
    float x;
    bool sentBack;
};

void PrintTo(const HubCase& c, std::ostream* os) { *os << c.name; }

class HubRespawn : public TrackTest, public ::testing::WithParamInterface<HubCase> {};

TEST_P(HubRespawn, SendsABikeFarFromTheRoadBackUnlessItIsOnDirt) {
    const auto& c = GetParam();
    std::vector<Vector3> points;
    for (int i = 0; i <= 20; ++i) points.push_back({0.0f, 1.0f, i * 4.5f});
    Course(points);
    // The road search's strip along z, 6 m wide; the bike stands on a sheet beside it.
    Path(content::ProfileStrip(-3.0f, 3.0f, {{0.0f, 0.0f}, {90.0f, 0.0f}}, 1.5f));
    Sheet(c.layer, c.tag);
    Controller();
    PlayerController& bike = Bike({c.x, 1.0f, 20.0f});
    // One frame is still inside the start delay and reads zero; after 71 frames the delay is over
    // and the hub has acted on the distance.
    Step(1);
    EXPECT_FLOAT_EQ(bike.bikePathController->GetDistance(), 0.0f) << "within the start delay";
    EXPECT_NEAR(bike.playerRigidbody->position().x, c.x, 0.01f);
    Step(70);
    EXPECT_NEAR(bike.bikePathController->distance, c.sentBack ? 0.0f : c.x - 3.0f, 0.3f);
    EXPECT_NEAR(bike.playerRigidbody->position().x, c.sentBack ? 0.0f : c.x, 0.3f);
}

// The road distances 27, 27 and 17 show both conditions: at 27 the bike goes back over ground but
// not over dirt, and at 17 it stays even over ground. The reset distance therefore lies between
// the two.
INSTANTIATE_TEST_SUITE_P(
    Table, HubRespawn,
    ::testing::Values(HubCase{"far over ground", content::layers::Ground, nullptr, 30.0f, true},
                      HubCase{"far over dirt", content::layers::Road, "Dirt", 30.0f, false},
                      HubCase{"within the reset distance", content::layers::Ground, nullptr, 20.0f, false}),
    testing_support::CaseName());

}  // namespace
