/*
 * Checks when a rider is told that the bike is going the wrong way, and the distance rounding
 * beside it. The parameterised test plays a list of moves: each frame places the bike, may press
 * the restart button or respawn it, steps once and compares what DirectionChecker raised. A raise
 * depends on the change since the frame before, so the order of the moves is part of each case.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/ride/track/CheckpointDistance.h"
#include "game/ride/track/DirectionChecker.h"
#include "tests/game/ride/track/TrackTestSupport.h"

using engine::Vector3;
using namespace track_test;

namespace {

TEST(RoundedDistance, RoundsToATenthWithHalvesToEven) {
    EXPECT_EQ(RoundedDistance({0, 0, 0}, {0, 0, 1.04f}), 1.0);
    EXPECT_EQ(RoundedDistance({0, 0, 0}, {0, 0, 1.06f}), 1.1);
    // 0.25 and 0.75 are exact in binary, so these are true halves and not values a little to one
    // side.
    EXPECT_EQ(RoundedDistance({0, 0, 0}, {0, 0, 0.25f}), 0.2);  // 2.5 tenths: to the even 2
    EXPECT_EQ(RoundedDistance({0, 0, 0}, {0, 0, 0.75f}), 0.8);  // 7.5 tenths: to the even 8
    EXPECT_EQ(RoundedDistance({0, 0, 0}, {3, 0, 4}), 5.0);
}

// What happens before a frame: the bike is put at z (and x) and, for some steps, the
// restart button is pressed or the hub puts the bike back onto the course.
enum class Action { Ride, Button, Respawn };

struct Move {
    float z;
    int frames = 1;
    // The raises of each frame: "F" cleared, "T" wrong way, "" nothing, "*" not checked.
    std::string expect;
    Action action = Action::Ride;
    float x = 0.0f;
};

struct WrongWayCase {
    std::string name;
    std::vector<Move> steps;
    // The tracked point after the last move; it does not fall back when the bike does, so a ride
    // from z 7 back to 4 still ends with 1.
    int finalIndex;
};
void PrintTo(const WrongWayCase& c, std::ostream* os) { *os << c.name; }

// A straight course along z, a control point every 10 m from z = 0 to z = 60.
class WrongWay : public TrackTest, public ::testing::WithParamInterface<WrongWayCase> {};

TEST_P(WrongWay, RaisesTheExpectedStateEachFrame) {
    FlatRoad();
    Course({{0, 1, 0}, {0, 1, 10}, {0, 1, 20}, {0, 1, 30}, {0, 1, 40}, {0, 1, 50}, {0, 1, 60}});
    GameController& track = Controller();
    PlayerController& bike = Bike({0.0f, 1.0f, 5.0f});
    engine::Rigidbody& body = *bike.playerRigidbody;
    // Kinematic, so physics does not move the bike away from the placed positions.
    body.SetIsKinematic(true);
    auto* checker = engine::GameObject::Create("DirectionChecker").AddComponent<DirectionChecker>();
    std::string raised;
    auto listen =
        DirectionChecker::OnChangeWrongWayState.Subscribe([&](bool wrong) { raised += wrong ? "T" : "F"; });

    int frame = 0;
    for (const Move& step : GetParam().steps) {
        for (int i = 0; i < step.frames; ++i, ++frame) {
            // Emptied each frame, so a raise repeated within one frame shows up as two letters.
            raised.clear();
            body.SetPosition({step.x, 1.0f, step.z});
            // Only the first frame of a move acts, and only after the bike is placed, so a respawn
            // searches from the move's own position.
            if (i == 0 && step.action == Action::Button) GameController::OnRestartBike.Raise();
            if (i == 0 && step.action == Action::Respawn) track.RestartPlayer(bike);
            Step();
            if (step.expect != "*") {
                EXPECT_EQ(raised, step.expect) << "frame " << frame << " at z " << step.z;
            }
        }
    }
    EXPECT_EQ(checker->nearestPointIndex, GetParam().finalIndex);
}

std::vector<Move> RideForward(float from, float to, std::string expect = "*") {
    std::vector<Move> steps;
    // Whole numbers of this size are exact in float, so the end is included: 5 to 55 gives 51
    // moves.
    for (float z = from; z <= to; z += 1.0f) steps.push_back({z, 1, expect});
    return steps;
}

std::vector<Move> Join(std::vector<std::vector<Move>> parts) {
    std::vector<Move> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// At z 6 the tracked point becomes 1 (z 10) and nothing is raised; at 7 the distance falls from 4
// to 3 and clears, and back at 6 it grows and warns. The button's grace still silences the 85th
// frame, counting its own as the first, and is over by the 106th. A sideways move warns too: going
// from x 0 to 5 at z 7, the distance to point 1 grows from 3 to about 5.8. Once the last point is
// tracked, riding back to 40 raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WrongWay,
    ::testing::Values(
        WrongWayCase{"the first frame clears, standing changes nothing", {{5, 1, "F"}, {5, 30, ""}}, 0},
        WrongWayCase{"passing a point advances without deciding", {{5, 1, "F"}, {6, 1, ""}, {7, 1, "F"}}, 1},
        WrongWayCase{"riding back raises it each frame, turning clears it",
                     {{5, 1, "F"},
                      {6, 1, ""},
                      {7, 1, "F"},
                      {6, 1, "T"},
                      {5, 1, "T"},
                      {4, 1, "T"},
                      {4, 5, ""},
                      {5, 1, "F"}},
                     1},
        WrongWayCase{"no warning in the grace after the button, clearing still works",
                     {{5, 1, "F"},
                      {6, 1, ""},
                      {7, 1, "F"},
                      {7, 1, "F", Action::Button},
                      {6, 1, ""},
                      {5, 1, ""},
                      {6, 1, "F"},
                      {6, 80, ""},
                      {5, 1, ""},
                      {5, 20, ""},
                      {4, 1, "T"}},
                     1},
        WrongWayCase{"a start past the first points counts from the nearest",
                     {{15, 1, "F"}, {16, 1, ""}, {17, 1, "F"}},
                     2},
        WrongWayCase{"at the end of the track nothing is decided",
                     Join({RideForward(5, 55), {{54, 1, ""}, {53, 1, ""}, {40, 1, ""}, {55, 1, ""}}}), 6},
        WrongWayCase{"a respawn ahead of the tracked point starts again from there",
                     {{5, 1, "F"},
                      {6, 1, ""},
                      {7, 1, "F"},
                      {7, 1, "T", Action::Ride, 5.0f},
                      {29, 1, "", Action::Respawn},
                      {31, 1, ""},
                      {32, 1, "F"},
                      {33, 1, "F"}},
                     4}),
    ride_test::CaseName<WrongWayCase>);

}  // namespace
