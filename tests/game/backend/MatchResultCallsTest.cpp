/*
 * Checks how the calls that report a won or lost match send their data, book the soft currency and
 * announce the outcome. The fixture subscribes the local mirror first and its own listeners
 * second, and both the listeners and the callbacks append text to one sequence, so a single
 * comparison covers order and values. A test sets a rule on the local backend, starts FinishMatch
 * or LostMatch, and calls Deliver before it reads the sequence, the log or the recorded calls.
 * Parameterised suites run won and lost matches through the same body, for replies that arrive and
 * for calls that fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/backend/FbFunctions.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/duel/match/MatchRecords.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace {

using QEL::Firebase::LocalMirror;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

class MatchResultCallsTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Each test starts from a fresh profile, so what the mirror writes during one test does
        // not carry over into the next.
        Prefs::data = ShippedProfile();
        // Must come before the subscriptions below: Seen reads Prefs::data while the event is
        // being raised, and a listener placed ahead of the mirror would still see the old soft.
        mirror = LocalMirror::Subscribe();
        FbFunctions::SetLogSink([this](const std::string& line) { log.push_back(line); });
        // Listeners after the mirror, as every screen is: they see what the mirror made of it.
        subs += FbClientActions::OnFinishMatchSuccess.Subscribe(
            [this](const MatchReward& r) { seq.push_back("finish event " + Seen(r)); });
        subs += FbClientActions::OnLostMatchSuccess.Subscribe(
            [this](const MatchReward& r) { seq.push_back("lost event " + Seen(r)); });
        subs += FbClientActions::OnAddLootboxFail.Subscribe(
            [this](const std::string& t) { seq.push_back("fail event " + t); });
    }
    // The reward's soft, the mirror's soft and the soft booked as gained and as spent.
    static std::string Seen(const MatchReward& r) {
        // The casts to int keep the expected texts short, since std::to_string turns a float of
        // 150 into "150.000000".
        return std::to_string(r.currentSoft) + " mirror " +
               std::to_string(static_cast<int>(Prefs::data->soft)) + " game " +
               std::to_string(static_cast<int>(AnalyticsManager::soft_game())) + " spent " +
               std::to_string(static_cast<int>(AnalyticsManager::soft_spent()));
    }
    std::function<void(const MatchReward&)> Success() {
        // Records the reply's soft without the mirror or the counters, which the event line just
        // before it has already captured.
        return [this](const MatchReward& r) { seq.push_back("OnSuccess " + std::to_string(r.currentSoft)); };
    }
    FbFunctions::OnFailAction Fail() {
        return [this](const std::string& t) { seq.push_back("OnFail " + t); };
    }
    static MatchResultPlayers Results() {
        MatchResultPlayers players;
        // The quotes in the first name force the payload to escape them, and the scores are texts,
        // so "61.234" has to arrive digit for digit.
        players.players = {{"user-1", "Rider \"one\"", "61.234"}, {"bot", "Bot", "62.5"}};
        return players;
    }

    engine::SubscriptionBag mirror;
    engine::SubscriptionBag subs;
    std::vector<std::string> seq;
    std::vector<std::string> log;
};

TEST_F(MatchResultCallsTest, FinishMatchSendsThePlayersInTheirOrderAndLogsPayloadAndReply) {
    rig->backend->On("OnFinishMatchV2").Reply(R"({"currentSoft":500})");
    FbFunctions::FinishMatch(Results(), Success(), Fail());
    Deliver();
    const auto calls = Calls("OnFinishMatchV2");
    ASSERT_EQ(calls.size(), 1u);
    const std::string payload = R"({"players":[{"id":"user-1","name":"Rider \"one\"","score":"61.234"},)"
                                R"({"id":"bot","name":"Bot","score":"62.5"}]})";
    EXPECT_EQ(calls[0].payload, std::optional<std::string>(payload));
    // Compares the whole log, so exactly two lines are allowed: the payload as sent, then the
    // reply as received.
    EXPECT_EQ(log, (std::vector<std::string>{"[logs][FinishMatch] matchResult: " + payload,
                                             R"([logs][OnFinishMatch] result data: {"currentSoft":500})"}));
}

TEST_F(MatchResultCallsTest, LostMatchSendsNoDataAtAll) {
    FbFunctions::LostMatch(Success(), Fail());
    Deliver();
    const auto calls = Calls("OnLostMatchV2");
    ASSERT_EQ(calls.size(), 1u);
    // An empty optional means the call carried no data, which differs from an optional holding "".
    EXPECT_EQ(calls[0].payload, std::nullopt) << "no data, not an empty text";
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 matches only at the start of the line, so this is a prefix test. The
    // test sets no reply of its own and therefore leaves the rest of the text open.
    EXPECT_EQ(log[0].rfind("[logs][LostMatch] result data: {", 0), 0u) << log[0];
}

struct SoftCase {
    const char* name;
    bool won;
    const char* reply;
    std::vector<std::string> seq;
};
// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const SoftCase& c, std::ostream* os) { *os << c.name; }

class MatchResultSoft : public MatchResultCallsTest, public testing::WithParamInterface<SoftCase> {};

// The soft booked is the difference between the profile and the reply: 150 in the reply minus 100
// in the profile gives 50 gained. Were the mirror to install the 150 first, the difference would
// be 0, so the expected "mirror 150 game 50" proves the order.
TEST_P(MatchResultSoft, BooksTheSoftBeforeTheMirrorInstallsIt) {
    const SoftCase& c = GetParam();
    Prefs::data->soft = 100.0f;
    // The counters are static and outlive a test, so they are set to zero here to make the
    // expected amounts independent of earlier tests.
    AnalyticsManager::set_soft_game(0.0f);
    AnalyticsManager::set_soft_spent(0.0f);
    rig->backend->On(c.won ? "OnFinishMatchV2" : "OnLostMatchV2").Reply(c.reply);
    if (c.won)
        FbFunctions::FinishMatch(Results(), Success(), Fail());
    else
        FbFunctions::LostMatch(Success(), Fail());
    // The call only queues its outcome. Neither the events nor the callbacks may run before
    // Deliver.
    EXPECT_TRUE(seq.empty()) << "nothing before a later frame";
    Deliver();
    EXPECT_EQ(seq, c.seq);
}

// The wrong types case reads "lots" as 0, so the soft drops from 100 to 0 and 100 is booked as
// spent. A reply that is valid JSON but no object, such as [150] or null, takes the failure path
// instead, with the reply itself as the error text.
INSTANTIATE_TEST_SUITE_P(
    Replies, MatchResultSoft,
    testing::Values(SoftCase{"WonFiftyMore",
                             true,
                             R"({"currentSoft":150,"softAdded":50})",
                             {"finish event 150 mirror 150 game 50 spent 0", "OnSuccess 150"}},
                    SoftCase{"LostSoftUnchanged",
                             false,
                             R"({"currentSoft":100})",
                             {"lost event 100 mirror 100 game 0 spent 0", "OnSuccess 100"}},
                    SoftCase{"WrongTypesReadAsDefaults",
                             true,
                             R"({"currentSoft":"lots","softAdded":[1],"lootbox":7})",
                             {"finish event 0 mirror 0 game 0 spent 100", "OnSuccess 0"}},
                    SoftCase{"NotAnObjectFails", true, "[150]", {"fail event [150]", "OnFail [150]"}},
                    SoftCase{"LostNullFails", false, "null", {"fail event null", "OnFail null"}}),
    [](const testing::TestParamInfo<SoftCase>& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    bool won;
    // Applied to the rule that On returns, so each case chooses for itself how the backend
    // answers.
    std::function<void(sdk::backend::LocalBackend::Rule&)> rule;
    const char* text;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class MatchResultFailure : public MatchResultCallsTest, public testing::WithParamInterface<FailCase> {};

// Comparing the whole sequence also shows that neither the finish nor the lost event was raised.
// Both calls report failure through OnAddLootboxFail, and the listeners hear it before the
// caller's OnFail does.
TEST_P(MatchResultFailure, RaisesTheSharedFailEventThenOnFailAndChangesNothing) {
    const FailCase& c = GetParam();
    Prefs::data->soft = 100.0f;
    // A copy by value, because a second pointer to the profile would only compare it with itself.
    const PrefsData before = *Prefs::data;
    GetParam().rule(rig->backend->On(c.won ? "OnFinishMatchV2" : "OnLostMatchV2"));
    if (c.won)
        FbFunctions::FinishMatch(Results(), Success(), Fail());
    else
        FbFunctions::LostMatch(Success(), Fail());
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{std::string("fail event ") + c.text,
                                             std::string("OnFail ") + c.text}));
    EXPECT_EQ(Prefs::data->soft, before.soft);
    EXPECT_EQ(Prefs::data->rankPoints, before.rankPoints);
}

// A reply without data fails with an empty text, so the expected lines of LostNoData end right
// after "fail event " and "OnFail ".
INSTANTIATE_TEST_SUITE_P(
    Failures, MatchResultFailure,
    testing::Values(FailCase{"FinishFaulted", true, [](auto& r) { r.Fault(); }, "task faulted"},
                    FailCase{"FinishCanceled", true, [](auto& r) { r.Cancel(); }, "task canceled"},
                    FailCase{"LostFaulted", false, [](auto& r) { r.Fault(); }, "task faulted"},
                    FailCase{"LostNoData", false, [](auto& r) { r.NoData(); }, ""}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

}  // namespace
