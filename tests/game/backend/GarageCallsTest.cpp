/*
 * Runs the two garage calls, upgrading and equipping a bike part, through a table whose rows give
 * the call, its expected payload, the scripted reply, the expected steps and the failure event. A
 * separate test follows the replied soft total into the profile, first with a readable reply and
 * then with an unreadable one.
 */
#include <gtest/gtest.h>

#include "game/core/data/PartType.h"
#include "tests/game/backend/CallTable.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;
using testing_support::CallCase;
using testing_support::CallTableTest;

class GarageCalls : public testing_support::CallTable {};

TEST_P(GarageCalls, SendsItsPayloadThenEventThenCallback) { ExpectSuccess(); }
TEST_P(GarageCalls, FailuresReachTheFailEventThenOnFail) { ExpectFailures(); }

INSTANTIATE_TEST_SUITE_P(
    Garage, GarageCalls,
    testing::Values(
        CallCase{
            "UpgradeBrakesSeven",
            "OnUpgradeBikePart",
            [](CallTableTest& t) {
                FbFunctions::UpgradeBikePart(BikePart{PartType::brakes, 7}, t.Ok<BikePartsSoft>(), t.Fail());
            },
            R"({"partType":4,"partId":7})",
            R"({"soft":60,"parts":{"partType":4,"cardsCount":[0],"partLevels":[2]}})",
            {"OnUpgradeBikePartSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
            "OnUpgradeBikePartFailed"},
        CallCase{"EquipFrameTwo",
                 "OnEquipBikePart",
                 [](CallTableTest& t) {
                     // The reply repeats the payload's text, because a successful equip answers
                     // with the part itself, parsed as BikePart.
                     FbFunctions::EquipBikePart(BikePart{PartType::frame, 2}, t.Ok<BikePart>(), t.Fail());
                 },
                 R"({"partType":0,"partId":2})",
                 R"({"partType":0,"partId":2})",
                 {"OnEquipBikePartSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 "OnEquipBikePartFailed"}),
    testing_support::CaseName());

class GarageMirror : public CallTableTest {};

TEST_F(GarageMirror, AnUpgradeRepliedSetsTheSoftAndAnUnreadableOneLeavesIt) {
    // Once limits this rule to the first call, so the second call reaches the raw rule below. That
    // text is not JSON, so soft stays at 60 and OnFail receives the text unchanged.
    rig->backend->On("OnUpgradeBikePart").Reply(R"({"soft":60,"parts":{"partType":4}})").Once();
    rig->backend->On("OnUpgradeBikePart").Raw("soft: 0");
    FbFunctions::UpgradeBikePart(BikePart{PartType::brakes, 7}, Ok<BikePartsSoft>(), Fail());
    Deliver();
    EXPECT_EQ(Prefs::data->soft, 60.0f);
    FbFunctions::UpgradeBikePart(BikePart{PartType::brakes, 7}, Ok<BikePartsSoft>(), Fail());
    Deliver();
    EXPECT_EQ(Prefs::data->soft, 60.0f);
    EXPECT_EQ(seq.back(), "OnFail soft: 0");
}

}  // namespace
