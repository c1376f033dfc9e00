#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/backend/FbFunctions.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

class LostMatchCall : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        Prefs::data = ShippedProfile();
        Prefs::data->soft = 100.0f;
        FbFunctions::SetLogSink([this](const std::string& line) { log.push_back(line); });
        subs += FbClientActions::OnLostMatchSuccess.Subscribe([this](const MatchReward& r) {
            seq.push_back("event soft " + std::to_string(r.currentSoft) + " soft_game " +
                          std::to_string(static_cast<int>(AnalyticsManager::soft_game())));
        });
        subs += FbClientActions::OnAddLootboxFail.Subscribe(
            [this](const std::string& text) { seq.push_back("fail event " + text); });
    }
    void Lose() {
        FbFunctions::LostMatch(
            [this](const MatchReward& r) { seq.push_back("OnSuccess " + std::to_string(r.rankPointsAdded)); },
            [this](const std::string& text) { seq.push_back("OnFail " + text); });
        Deliver();
    }
    engine::SubscriptionBag subs;
    std::vector<std::string> seq;
    std::vector<std::string> log;
};

TEST_F(LostMatchCall, SendsNoDataAtAll) {
    rig->backend->On("OnLostMatchV2").Reply(R"({"currentSoft":100})");
    Lose();
    const auto calls = Calls("OnLostMatchV2");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].payload.has_value()) << "no data, not an empty text";
}

TEST_F(LostMatchCall, BooksTheSoftCurrencyBeforeItsEventThenCallsBackAndLogsTheReply) {
    const std::string reply = R"({"currentSoft":150,"rankPointsAdded":-12})";
    rig->backend->On("OnLostMatchV2").Reply(reply);
    Lose();
    EXPECT_EQ(seq, (std::vector<std::string>{"event soft 150 soft_game 50", "OnSuccess -12"}));
    EXPECT_EQ(log, (std::vector<std::string>{"[logs][LostMatch] result data: " + reply}));
}

struct FailCase {
    std::string name;
    std::function<void(sdk::backend::LocalBackend::Rule&)> rule;
    std::string text;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class LostMatchFailure : public LostMatchCall, public ::testing::WithParamInterface<FailCase> {};

TEST_P(LostMatchFailure, RaisesTheLootboxFailThenCallsBackWithItsText) {
    GetParam().rule(rig->backend->On("OnLostMatchV2"));
    Lose();
    EXPECT_EQ(seq, (std::vector<std::string>{"fail event " + GetParam().text, "OnFail " + GetParam().text}));
    EXPECT_EQ(Prefs::data->soft, 100.0f) << "nothing local changes";
}

INSTANTIATE_TEST_SUITE_P(Table, LostMatchFailure,
                         ::testing::Values(FailCase{"faulted", [](auto& r) { r.Fault(); }, "task faulted"},
                                           FailCase{"canceled", [](auto& r) { r.Cancel(); }, "task canceled"},
                                           FailCase{"not an object", [](auto& r) { r.Raw("[1]"); }, "[1]"}),
                         testing_support::CaseName());

}  // namespace
