/*
 * Feeds bikes bad data and checks that the harm stays contained. One test writes NaN and infinity
 * into the input records of two settled bikes and expects finite poses and a single warning from
 * each. A table of cases clears one reference on a bike that is still inactive, then activates it
 * and expects an error naming the gap and the component switched off. Clearing has to come before
 * activation, because activation starts the hooks that look for the reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/core/data/FbClientActions.h"
#include "tests/game/ride/RideTestSupport.h"

using engine::Vector3;
using namespace ride_test;

namespace {

// Ordered comparisons with NaN are all false, so a clamp can let it through, while infinity
// compares normally; the two test different failures.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(RideTest, InputThatIsNotANumberReadsZeroAndIsReportedOncePerBike) {
    FlatRoad();
    PlayerController& first = Bike({0, 1, 0});
    PlayerController& second = Bike({5, 1, 0});
    StepPhysics(30);
    // Starts after the settling steps, so that the counts below cover just the steps with bad
    // input.
    engine::LogCapture log;
    for (PlayerController* hub : {&first, &second}) {
        hub->input->Vertical = kNaN;
        hub->input->Horizontal = kInf;
        hub->input->VerticalMassShift = -kInf;
        hub->input->HorizontalMassShift = kNaN;
    }
    // Gives one rear wheel a torque, so that the zero checked below shows it was cleared and not
    // merely unset.
    Rear(first).SetMotorTorque(40);
    StepPhysics(60);
    // Two for eight bad values over 60 steps: one for each bike, not one per axis or step.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "input value is not a number"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    for (PlayerController* hub : {&first, &second}) {
        engine::Rigidbody& body = Body(*hub);
        EXPECT_TRUE(body.position().IsFinite());
        EXPECT_TRUE(body.rotation().IsFinite());
        EXPECT_TRUE(body.centerOfMass().IsFinite());
        EXPECT_TRUE(Physics(*hub).CoM->localPosition().IsFinite());
        // Read as no input at all: coasting, wheels straight.
        EXPECT_EQ(Rear(*hub).motorTorque(), 0.0f);
        EXPECT_EQ(Front(*hub).steerAngle(), 0.0f);
        // An infinite steer must not end up as full steer, which would give a loss here.
        EXPECT_EQ(hub->speedLossOnTurn, 0.0f);
        EXPECT_TRUE(Physics(*hub).bikeRot->localRotation().IsFinite());
        EXPECT_TRUE(Physics(*hub).steeringWheel->rotation().IsFinite());
    }
}

// remove clears one reference, component and field are the texts expected in the error, and which
// finds the component that must switch itself off.
struct MissingCase {
    const char* name;
    std::function<void(engine::GameObject&)> remove;
    const char* component;
    const char* field;
    std::function<engine::Behaviour*(engine::GameObject&)> which;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingReference : public RideTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReference, IsASetUpErrorNamingItAndTheComponentSwitchesOff) {
    const auto& c = GetParam();
    FlatRoad();
    engine::LogCapture log;
    engine::Prefab held = content::BikePrefab();
    held.active = false;
    engine::GameObject& bike = engine::Instantiate(held);
    bike.transform().SetPosition({0, 1, 0});
    c.remove(bike);
    bike.SetActive(true);
    bike.GetComponent<bicycle_code>()->SetEnabled(true);
    StepPhysics(5);
    // The closing bracket is part of the search, so a longer component name that merely starts the
    // same does not match.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string(c.component) + "]")) << c.component;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("'") + c.field + "' is missing"))
        << c.field;
    EXPECT_FALSE(c.which(bike)->enabled());
    EXPECT_TRUE(Body(*bike.GetComponent<PlayerController>()).position().IsFinite());
}

const MissingCase kMissing[] = {
    {"physics without its centre marker",
     [](engine::GameObject& b) { b.GetComponent<bicycle_code>()->CoM = nullptr; }, "bicycle_code", "CoM",
     [](engine::GameObject& b) -> engine::Behaviour* { return b.GetComponent<bicycle_code>(); }},
    {"physics without its front wheel",
     [](engine::GameObject& b) { b.GetComponent<bicycle_code>()->coll_frontWheel = nullptr; }, "bicycle_code",
     "coll_frontWheel",
     [](engine::GameObject& b) -> engine::Behaviour* { return b.GetComponent<bicycle_code>(); }},
    {"hub without its input record",
     [](engine::GameObject& b) { b.GetComponent<PlayerController>()->input = nullptr; }, "PlayerController",
     "input", [](engine::GameObject& b) -> engine::Behaviour* { return b.GetComponent<PlayerController>(); }},
    {"ground test without its hub",
     [](engine::GameObject& b) { b.GetComponent<JumpRotationController>()->player = nullptr; },
     "JumpRotationController", "player",
     [](engine::GameObject& b) -> engine::Behaviour* { return b.GetComponent<JumpRotationController>(); }},
};

INSTANTIATE_TEST_SUITE_P(Table, MissingReference, ::testing::ValuesIn(kMissing), CaseName<MissingCase>);

TEST_F(RideTest, AHubWithoutItsInputRecordJoinsNoEvent) {
    engine::LogCapture log;
    engine::Prefab held = content::BikePrefab();
    held.active = false;
    engine::GameObject& bike = engine::Instantiate(held);
    bike.GetComponent<PlayerController>()->input = nullptr;
    bike.SetActive(true);
    // No step has run, so the hub must have given up during activation, before subscribing.
    EXPECT_EQ(FbClientActions::OnUseBooster.SubscriberCount(), 0u);
    EXPECT_EQ(PlayerController::Instance.Get(), nullptr);
}

}  // namespace
