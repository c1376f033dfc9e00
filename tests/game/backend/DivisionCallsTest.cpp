/*
 * Checks the division calls of FbFunctions in two stages: first whether the gate lets a call reach
 * the backend, then what the caller hears once it does. Each test sets the remote switch and the
 * profile, starts a call whose callbacks append text to a shared list, runs Deliver and compares
 * the list. Nothing may be answered before Deliver, so the list order is the order of delivery.
 * The gate tests cross every profile and switch setting with every operation; the later tests hold
 * the gate open and vary the backend's reply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

class DivisionCallsTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The sink captures the fixture, so diagnostics land in the log of the test that is
        // running and can be compared as whole lines.
        FbFunctions::SetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // Sets both halves of the gate. The profile is replaced before maxChampionship is written, so
    // changes an earlier step made to the profile are gone; a test that wants other profile values
    // must set them after this call.
    void Gate(bool enabled, int maxChampionship, int startLeague) {
        FbRemoteConfig::divisionsGeoConfig.divisions_enabled = enabled;
        FbRemoteConfig::divisionsGeoConfig.divisions_start_league = startLeague;
        Prefs::data = ShippedProfile();
        Prefs::data->maxChampionship = maxChampionship;
    }
    // Diagnostics written through the log sink; expected to stay empty unless the switch is on and
    // the league is too low.
    std::vector<std::string> log;
    // Callback texts in the order they arrived. The callbacks hold a reference to it, so it must
    // outlive the delivery, which a fixture member does.
    std::vector<std::string> seq;
};

// ---- the gate

struct GateCase {
    const char* name;
    bool enabled;
    int maxChampionship;
    int startLeague;
    bool open;
};

// One operation under test. The name is the tag in the diagnostic line, the function is what the
// backend is asked for, and closedAnswer is the exact entry, callback prefix included, that a
// closed gate leaves in the list.
struct DivisionOp {
    const char* name;
    const char* function;
    std::function<void(std::vector<std::string>& seq)> call;
    const char* closedAnswer;
};

// This call has a single callback for good and bad outcomes alike, so failures also show up behind
// the Response prefix.
void Join(std::vector<std::string>& seq) {
    FbFunctions::JoinDivision([&seq](const std::string& t) { seq.push_back("Response " + t); });
}
// Failures arrive inside the record, in its error field, since there is no separate failure
// callback.
void Data(std::vector<std::string>& seq) {
    FbFunctions::GetDivisionData(
        [&seq](const DivisionReturnData& d) { seq.push_back("OnComplete " + d.error); });
}
// The reward record itself is ignored here; only which of the two callbacks ran, and the failure
// text, are recorded.
void Reward(std::vector<std::string>& seq) {
    FbFunctions::ReceiveDivisionReward([&seq](const RewardsReturnData&) { seq.push_back("OnSuccess"); },
                                       [&seq](const std::string& t) { seq.push_back("OnFail " + t); });
}
void Ranks(std::vector<std::string>& seq) {
    FbFunctions::GetGlobalRanks([&seq](const LeaderboardUsers&) { seq.push_back("OnSuccess"); },
                                [&seq](const std::string& t) { seq.push_back("OnFail " + t); });
}

// The closed texts differ between operations and are compared exactly, down to the trailing blank
// after the bracketed text of GetDivisionData.
const DivisionOp kOps[] = {
    {"JoinDivision", "OnJoinDivision", Join, "Response Divisions disabled"},
    {"GetDivisionData", "OnGetDivisionData", Data, "OnComplete [Divisions locked] "},
    {"ReceiveDivisionReward", "OnReceiveDivisionReward", Reward, "OnFail Divisions locked"},
    {"GetGlobalRanks", "OnGetGlobalRanks", Ranks, "OnFail Divisions locked"},
};

// The league test is maxChampionship + 1 >= startLeague: with 1 it is 2 >= 3 and stays closed,
// with 2 it is 3 >= 3 and opens. The last two rows show that reaching the league does not help
// while the switch is off.
const GateCase kGates[] = {
    {"OnBelowTheLeague", true, 1, 3, false},
    {"OnReachingTheLeague", true, 2, 3, true},
    {"OffBelowTheLeague", false, 1, 3, false},
    {"OffReachingTheLeague", false, 2, 3, false},
};

// Runs once for each pair of the two tables, 4 settings times 4 operations.
class DivisionGate : public DivisionCallsTest,
                     public testing::WithParamInterface<std::tuple<GateCase, DivisionOp>> {};

TEST_P(DivisionGate, AnswersClosedOnALaterDrainWithoutACall) {
    const auto& [gate, op] = GetParam();
    Gate(gate.enabled, gate.maxChampionship, gate.startLeague);
    EXPECT_EQ(DivisionsMenuController::DivisionsEnabled(), gate.enabled);
    // DivisionsUnlocked looks at the league alone: in the row OffReachingTheLeague it is true
    // although the gate is closed.
    EXPECT_EQ(DivisionsMenuController::DivisionsUnlocked(), gate.maxChampionship + 1 >= gate.startLeague);

    op.call(seq);
    EXPECT_TRUE(seq.empty()) << "never answered before the call returns";
    Deliver();

    // An open gate must lead to exactly one backend call and one answer. The answer's content is
    // left to the later tests; here it only has to differ from the closed text.
    if (gate.open) {
        EXPECT_EQ(Calls(op.function).size(), 1u);
        ASSERT_EQ(seq.size(), 1u);
        EXPECT_NE(seq[0], op.closedAnswer);
        EXPECT_TRUE(log.empty());
        return;
    }
    // Counts calls to every function, so a closed gate may not reach the backend under another
    // name either.
    EXPECT_EQ(rig->backend->CallCount(), 0u);
    EXPECT_EQ(seq, std::vector<std::string>{op.closedAnswer});
    // The diagnostic prints maxChampionship + 1, hence 2 for the stored 1. The numbers are fixed
    // in the text, so a further row that is enabled but closed would need the same values or its
    // own text.
    if (gate.enabled) {
        EXPECT_EQ(
            log, std::vector<std::string>{"[" + std::string(op.name) +
                                          "] Divisions locked, max championship: 2, required: 3, returning"});
    } else {
        EXPECT_TRUE(log.empty()) << "switched off remotely: no diagnostic";
    }
}

INSTANTIATE_TEST_SUITE_P(Gate, DivisionGate,
                         testing::Combine(testing::ValuesIn(kGates), testing::ValuesIn(kOps)),
                         [](const testing::TestParamInfo<std::tuple<GateCase, DivisionOp>>& info) {
                             // Gives names such as OnBelowTheLeague_JoinDivision; GoogleTest
                             // accepts only letters, digits and underscores here, and the names
                             // must be unique.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// With the switch on and start league 0, any profile with maxChampionship of 0 or more would pass,
// so the missing profile is the only thing that can close the gate.
TEST_F(DivisionCallsTest, TheGateIsClosedWithoutAProfile) {
    FbRemoteConfig::divisionsGeoConfig.divisions_enabled = true;
    FbRemoteConfig::divisionsGeoConfig.divisions_start_league = 0;
    Prefs::data.reset();
    EXPECT_FALSE(DivisionsMenuController::DivisionsUnlocked());
    Join(seq);
    Deliver();
    EXPECT_EQ(seq, std::vector<std::string>{"Response Divisions disabled"});
    EXPECT_EQ(rig->backend->CallCount(), 0u);
}

// ---- the answers of an open gate

struct AnswerCase {
    const char* name;
    const char* function;
    std::function<void(sdk::backend::LocalBackend::Rule&)> rule;
    std::function<void(std::vector<std::string>& seq)> call;
    std::vector<std::string> seq;
};

class DivisionAnswers : public DivisionCallsTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(DivisionAnswers, ReachTheCallbackWithTheirTexts) {
    const AnswerCase& c = GetParam();
    // The lowest profile that passes, 2 + 1 >= 3, so every row gets through to the backend.
    Gate(true, 2, 3);
    c.rule(rig->backend->On(c.function));
    c.call(seq);
    Deliver();
    EXPECT_EQ(seq, c.seq);
}

// The rows fix how differently the calls treat a reply. Join hands the text over untrimmed, blanks
// included. GetDivisionData replaces unparsable text with a fixed message, while
// ReceiveDivisionReward passes the reply itself to OnFail, even when it is valid JSON but has no
// profile.
INSTANTIATE_TEST_SUITE_P(Open, DivisionAnswers,
                         testing::Values(AnswerCase{"JoinReplyWhole",
                                                    "OnJoinDivision",
                                                    [](auto& r) { r.Raw(" {room 4} "); },
                                                    Join,
                                                    {"Response  {room 4} "}},
                                         AnswerCase{"JoinFaultedStillResponds",
                                                    "OnJoinDivision",
                                                    [](auto& r) { r.Fault(); },
                                                    Join,
                                                    {"Response task faulted"}},
                                         AnswerCase{"DataCanceled",
                                                    "OnGetDivisionData",
                                                    [](auto& r) { r.Cancel(); },
                                                    Data,
                                                    {"OnComplete task canceled"}},
                                         AnswerCase{"DataUnparsable",
                                                    "OnGetDivisionData",
                                                    [](auto& r) { r.Raw(R"({"division":"x"})"); },
                                                    Data,
                                                    {"OnComplete cannot parse data"}},
                                         AnswerCase{"RewardFaulted",
                                                    "OnReceiveDivisionReward",
                                                    [](auto& r) { r.Fault(); },
                                                    Reward,
                                                    {"OnFail task faulted"}},
                                         AnswerCase{"RewardNotJson",
                                                    "OnReceiveDivisionReward",
                                                    [](auto& r) { r.Raw("oops"); },
                                                    Reward,
                                                    {"OnFail oops"}},
                                         AnswerCase{"RewardWithoutProfile",
                                                    "OnReceiveDivisionReward",
                                                    [](auto& r) { r.Raw(R"({"rewards":[]})"); },
                                                    Reward,
                                                    {R"(OnFail {"rewards":[]})"}},
                                         AnswerCase{"RanksCanceled",
                                                    "OnGetGlobalRanks",
                                                    [](auto& r) { r.Cancel(); },
                                                    Ranks,
                                                    {"OnFail task canceled"}}),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DivisionCallsTest, AnUnparsableDivisionRecordIsFreshApartFromItsError) {
    Gate(true, 2, 3);
    rig->backend->On("OnGetDivisionData").Raw("[1,2]");
    // Stays empty if the callback never runs, which a default record could not show.
    std::optional<DivisionReturnData> got;
    FbFunctions::GetDivisionData([&](const DivisionReturnData& d) { got = d; });
    Deliver();
    ASSERT_TRUE(got);
    DivisionReturnData fresh;
    fresh.error = "cannot parse data";
    // Comparing the JSON forms covers all serialized fields at once, so a value left over from a
    // partly read reply would show.
    EXPECT_EQ(engine::JsonUtility::ToJson(*got), engine::JsonUtility::ToJson(fresh));
}

TEST_F(DivisionCallsTest, RanksThatAreNotJsonFailWithTheReadersMessageAndTheData) {
    Gate(true, 2, 3);
    rig->backend->On("OnGetGlobalRanks").Raw("not json");
    std::string text;
    FbFunctions::GetGlobalRanks(nullptr, [&](const std::string& t) { text = t; });
    Deliver();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("exception: ", 0), 0u) << text;
    const std::string tail = ", data: not json";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The fixed parts alone have exactly this length; only a longer text proves that a message
    // stands between them.
    EXPECT_GT(text.size(), std::string("exception: , data: not json").size()) << "the reader's message is in";
}

TEST_F(DivisionCallsTest, TheRewardBooksHardAndSoftBeforeItsEventThenCallsBack) {
    Gate(true, 2, 3);
    Prefs::data->hard = 5.0f;
    Prefs::data->soft = 100.0f;
    engine::SubscriptionBag subs;
    // The listener reads the analytics counters while the event runs, so the values prove that
    // booking came first. Soft is booked as a gain: the new total 500 less the 100 held before
    // gives 400.
    subs += FbClientActions::OnReceiveRewardsSuccess.Subscribe([&](const RewardsReturnData& data) {
        seq.push_back("event hard_game " + std::to_string(static_cast<int>(AnalyticsManager::hard_game())) +
                      " soft_game " + std::to_string(static_cast<int>(AnalyticsManager::soft_game())) +
                      " new soft " + std::to_string(static_cast<int>(data.userData->soft)));
    });
    Reward(seq);
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"event hard_game 15 soft_game 400 new soft 500", "OnSuccess"}));
}

}  // namespace
