/*
 * Checks the championship, bot, opponent and tutorial recording calls of FbFunctions from both
 * ends. The request tests compare the payload and the caller's record right after the call
 * returns, because the calls fill that record in place from the remote configuration. The order
 * tests give the backend a rule, start the call, run Deliver and compare one shared list into
 * which the fixture's event listeners and the callbacks both write. That list shows that the event
 * precedes the callback and which text a failure carries. The configuration is set in SetUp and
 * must be there before any call, as the requests are filled from it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/core/data/RideRecords.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace {

using QEL::Firebase::Core::FbFunctions;
using Rule = sdk::backend::LocalBackend::Rule;

class DuelCallsTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The values 3, 1, 7 and 2 all differ, so a payload field filled from the wrong setting
        // shows up at once.
        FbRemoteConfig::botsConfig.bots_version = 3;
        FbRemoteConfig::botsConfig.override_slower_ride = 1;
        FbRemoteConfig::leagueConfig.maps_version = 7;
        FbRemoteConfig::tutorialConfig.AB_test_group_id = 2;
        // Two rows, so championships 0 and 1 have a chance and every other id, negative ones
        // included, lies outside the list.
        FbRemoteConfig::botLeagueChances.bot_league_chances = {{10, 20}, {30, 40}};

        // Event entries show a different field from the one the success callbacks show, such as
        // canEnter here and waitForOpponentTime there, so one list checks two parts of the same
        // reply.
        subs += FbClientActions::OnTryEnterChampionshipSuccess.Subscribe(
            [this](const EnterChampionshipResult& r) {
                seq.push_back("event canEnter " + Bool(r.canEnter));
            });
        // The failure listeners all write the same prefix, so the expected lists look alike
        // whichever operation failed.
        subs += FbClientActions::OnTryEnterChampionshipFailed.Subscribe(
            [this](const std::string& t) { seq.push_back("fail event " + t); });
        subs += FbClientActions::OnGetBotInfoSuccess.Subscribe(
            [this](const BotRecordingData& r) { seq.push_back("event botId " + std::to_string(r.botId)); });
        subs += FbClientActions::OnGetBotInfoFailed.Subscribe(
            [this](const std::string& t) { seq.push_back("fail event " + t); });
        subs += FbClientActions::OnGetOpponentInfoSuccess.Subscribe([this](const OpponentInfoFirebase& r) {
            seq.push_back("event rankPoints " + std::to_string(r.rankPoints));
        });
        subs += FbClientActions::OnGetOpponentInfoFailed.Subscribe(
            [this](const std::string& t) { seq.push_back("fail event " + t); });
        subs += FbClientActions::OnEnterChampionshipSuccess.Subscribe(
            [this](bool v) { seq.push_back("event " + Bool(v)); });
        subs += FbClientActions::OnEnterChampionshipFailed.Subscribe(
            [this](const std::string& t) { seq.push_back("fail event " + t); });
    }

    static std::string Bool(bool v) { return v ? "true" : "false"; }
    // Builds the failure callback that the order tests hand to each call; its OnFail prefix keeps
    // it apart from the failure event carrying the same text.
    FbFunctions::OnFailAction Fail() {
        return [this](const std::string& t) { seq.push_back("OnFail " + t); };
    }

    engine::SubscriptionBag subs;
    // Events and callbacks share this one list; with two lists their relative order would be lost.
    std::vector<std::string> seq;
};

// ---- the request fills, written into the caller's own record on the calling thread

struct FillCase {
    const char* name;
    // Starts the call with `data`.
    std::function<void(ChampionshipEnterData& data)> call;
    const char* function;
    ChampionshipEnterData before;
    const char* payload;
    // The caller's record once the call returned.
    ChampionshipEnterData after;
};

// Takes its arguments in the order in which the fields appear in the payload, so a row's record
// can be read against its JSON.
ChampionshipEnterData Record(int championship, int map, int abTest, int bots, int slower, int maps,
                             BotLeagueChance chance) {
    ChampionshipEnterData d;
    d.championshipId = championship;
    d.mapId = map;
    d.abTestId = abTest;
    d.botsVersion = bots;
    d.overrideSlowerRide = slower;
    d.mapsBackendVersion = maps;
    d.leagueChance = chance;
    return d;
}

// The callbacks are null because the fill tests look at the request only and never deliver an
// answer.
void TryEnter(ChampionshipEnterData& d) { FbFunctions::TryEnterChampionship(d, nullptr, nullptr); }
void BotInfo(ChampionshipEnterData& d) { FbFunctions::GetBotInfo(d, nullptr, nullptr); }

class DuelCallFills : public DuelCallsTest, public testing::WithParamInterface<FillCase> {};

TEST_P(DuelCallFills, SendTheFilledRecordAndLeaveItFilled) {
    const FillCase& c = GetParam();
    // The call writes into the record it is given, so it works on a copy; the parameter itself is
    // const and shared.
    ChampionshipEnterData data = c.before;
    c.call(data);
    // There is no Deliver before this: the backend has the request by the time the call returns.
    // The assertion also protects the index below.
    ASSERT_EQ(Calls(c.function).size(), 1u);
    EXPECT_EQ(Calls(c.function)[0].payload, std::optional<std::string>(c.payload));
    // Checks that the caller keeps the filled values and not just that they were sent.
    EXPECT_EQ(engine::JsonUtility::ToJson(data), engine::JsonUtility::ToJson(c.after));
}

// The two calls fill different fields. TryEnter overwrites botsVersion, overrideSlowerRide and
// mapsBackendVersion, so 99, 99, 99 becomes 3, 1, 7, and leaves the test group and chance alone.
// BotInfo sets abTestId to 2, botsVersion to 3 and the chance, and keeps the other two, 8 and 9 in
// its first row. Championship 1 takes the second row, 30 and 40; ids 2 and -1 have no row, so the
// caller's 5 and 6 are replaced by zeros.
INSTANTIATE_TEST_SUITE_P(
    Requests, DuelCallFills,
    testing::Values(
        FillCase{"TryEnterWithNoTestGroupAndNoChance", TryEnter, "TryEnterChampionshipV2",
                 Record(1, 4, 0, 99, 99, 99, {}),
                 R"({"championshipId":1,"mapId":4,"abTestId":0,"botsVersion":3,"overrideSlowerRide":1,)"
                 R"("mapsBackendVersion":7,"leagueChance":{"lower":0,"higher":0}})",
                 Record(1, 4, 0, 3, 1, 7, {})},
        FillCase{"TryEnterLeavesTestGroupAndChance", TryEnter, "TryEnterChampionshipV2",
                 Record(0, 2, 5, 0, 0, 0, {1, 2}),
                 R"({"championshipId":0,"mapId":2,"abTestId":5,"botsVersion":3,"overrideSlowerRide":1,)"
                 R"("mapsBackendVersion":7,"leagueChance":{"lower":1,"higher":2}})",
                 Record(0, 2, 5, 3, 1, 7, {1, 2})},
        FillCase{"BotInfoTakesTheChampionshipsChance", BotInfo, "OnGetBotInfoV5",
                 Record(1, 4, 0, 99, 8, 9, {}),
                 R"({"championshipId":1,"mapId":4,"abTestId":2,"botsVersion":3,"overrideSlowerRide":8,)"
                 R"("mapsBackendVersion":9,"leagueChance":{"lower":30,"higher":40}})",
                 Record(1, 4, 2, 3, 8, 9, {30, 40})},
        FillCase{"BotInfoBeyondTheChancesSendsZero", BotInfo, "OnGetBotInfoV5",
                 Record(2, 1, 0, 0, 0, 0, {5, 6}),
                 R"({"championshipId":2,"mapId":1,"abTestId":2,"botsVersion":3,"overrideSlowerRide":0,)"
                 R"("mapsBackendVersion":0,"leagueChance":{"lower":0,"higher":0}})",
                 Record(2, 1, 2, 3, 0, 0, {})},
        FillCase{"BotInfoOfANegativeChampionshipSendsZero", BotInfo, "OnGetBotInfoV5",
                 Record(-1, 0, 0, 0, 0, 0, {5, 6}),
                 R"({"championshipId":-1,"mapId":0,"abTestId":2,"botsVersion":3,"overrideSlowerRide":0,)"
                 R"("mapsBackendVersion":0,"leagueChance":{"lower":0,"higher":0}})",
                 Record(-1, 0, 2, 3, 0, 0, {})}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(DuelCallsTest, AChampionshipBeyondTheChancesIsWarnedOnce) {
    // The capture has to exist before the call, since the warning is written while the request is
    // being filled.
    engine::LogCapture log;
    ChampionshipEnterData data = Record(5, 0, 0, 0, 0, 0, {});
    FbFunctions::GetBotInfo(data, nullptr, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no league chance for championship 5"));
}

// ---- the order of events and callbacks, and the failure texts

struct OrderCase {
    const char* name;
    const char* function;
    // Null leaves the function without a rule, so the backend gives the reply it has for it by
    // default.
    std::function<void(Rule&)> rule;
    // Starts the call with the fixture's callbacks.
    std::function<void(DuelCallsTest& t, std::vector<std::string>& seq, FbFunctions::OnFailAction fail)> call;
    std::vector<std::string> seq;
};

// The request record dies when this function returns, before any reply is delivered, so the call
// must have taken what it needs from it by then. The same holds for CallBotInfo.
void CallTryEnter(DuelCallsTest&, std::vector<std::string>& seq, FbFunctions::OnFailAction fail) {
    ChampionshipEnterData data;
    FbFunctions::TryEnterChampionship(
        data,
        [&seq](const EnterChampionshipResult& r) {
            seq.push_back("OnSuccess waits " + std::to_string(r.waitForOpponentTime));
        },
        std::move(fail));
}
void CallBotInfo(DuelCallsTest&, std::vector<std::string>& seq, FbFunctions::OnFailAction fail) {
    ChampionshipEnterData data;
    FbFunctions::GetBotInfo(
        data,
        [&seq](const BotRecordingData& r) {
            seq.push_back("OnSuccess spawn " + std::to_string(r.spawnPoint));
        },
        std::move(fail));
}
// The callback shows the name from the nested facebookData and the event shows rankPoints, so the
// inner record is checked too.
void CallOpponent(DuelCallsTest&, std::vector<std::string>& seq, FbFunctions::OnFailAction fail) {
    FbFunctions::GetOpponentInfo(
        "uid-7", [&seq](const OpponentInfoFirebase& r) { seq.push_back("OnSuccess " + r.facebookData.name); },
        std::move(fail));
}
void CallEnter(DuelCallsTest&, std::vector<std::string>& seq, FbFunctions::OnFailAction fail) {
    FbFunctions::EnterChampionship(
        2, [&seq](bool v) { seq.push_back(std::string("OnSuccess ") + (v ? "true" : "false")); },
        std::move(fail));
}

class DuelCallOrder : public DuelCallsTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(DuelCallOrder, RaisesTheEventBeforeTheCallback) {
    const OrderCase& c = GetParam();
    // Calling an empty std::function would throw, so rows without a rule are skipped here.
    if (c.rule) c.rule(rig->backend->On(c.function));
    c.call(*this, seq, Fail());
    // Callers may rely on no callback running inside their own call, even when it fails.
    EXPECT_TRUE(seq.empty()) << "nothing answers before the call returns";
    Deliver();
    EXPECT_EQ(seq, c.seq);
}

// A full opponent reply with its nested record; the success row picks 140 and Ann out of it.
const char* kOpponent = R"({"rankPoints":140,"currentParts":[1,2],"partsLevels":[3,4],)"
                        R"("facebookData":{"id":"55","name":"Ann"}})";

// A refused entry is still a success, because the reply could be read; only canEnter is false.
// Unreadable replies fail with the reply text itself, whereas faults and cancellations use fixed
// texts. EnterChampionship reads a boolean regardless of case and surrounding blanks but takes
// neither 1 nor yes. A reply without data fails with an empty text, which leaves just the prefix
// and its blank in the list.
INSTANTIATE_TEST_SUITE_P(
    Calls, DuelCallOrder,
    testing::Values(
        OrderCase{"TryEnterShipped",
                  "TryEnterChampionshipV2",
                  nullptr,
                  CallTryEnter,
                  {"event canEnter true", "OnSuccess waits 5"}},
        OrderCase{"TryEnterRefusedIsStillASuccess",
                  "TryEnterChampionshipV2",
                  [](Rule& r) { r.Reply(R"({"canEnter":false,"record":false,"waitForOpponentTime":0})"); },
                  CallTryEnter,
                  {"event canEnter false", "OnSuccess waits 0"}},
        OrderCase{"TryEnterFaulted",
                  "TryEnterChampionshipV2",
                  [](Rule& r) { r.Fault(); },
                  CallTryEnter,
                  {"fail event task faulted", "OnFail task faulted"}},
        OrderCase{"TryEnterWrongShape",
                  "TryEnterChampionshipV2",
                  [](Rule& r) { r.Raw(R"({"canEnter":"y"})"); },
                  CallTryEnter,
                  {R"(fail event {"canEnter":"y"})", R"(OnFail {"canEnter":"y"})"}},
        OrderCase{
            "BotInfoShipped", "OnGetBotInfoV5", nullptr, CallBotInfo, {"event botId 1", "OnSuccess spawn 1"}},
        OrderCase{"BotInfoCanceled",
                  "OnGetBotInfoV5",
                  [](Rule& r) { r.Cancel(); },
                  CallBotInfo,
                  {"fail event task canceled", "OnFail task canceled"}},
        OrderCase{"BotInfoNotJson",
                  "OnGetBotInfoV5",
                  [](Rule& r) { r.Raw("<html>"); },
                  CallBotInfo,
                  {"fail event <html>", "OnFail <html>"}},
        OrderCase{"OpponentInfo",
                  "OnGetOpponentInfo",
                  [](Rule& r) { r.Reply(kOpponent); },
                  CallOpponent,
                  {"event rankPoints 140", "OnSuccess Ann"}},
        OrderCase{"OpponentInfoWrongShape",
                  "OnGetOpponentInfo",
                  [](Rule& r) { r.Raw(R"({"rankPoints":"x"})"); },
                  CallOpponent,
                  {R"(fail event {"rankPoints":"x"})", R"(OnFail {"rankPoints":"x"})"}},
        OrderCase{"EnterFalseInCapitals",
                  "EnterChampionship",
                  [](Rule& r) { r.Raw("FALSE"); },
                  CallEnter,
                  {"event false", "OnSuccess false"}},
        OrderCase{"EnterTrueInBlanks",
                  "EnterChampionship",
                  [](Rule& r) { r.Raw(" true "); },
                  CallEnter,
                  {"event true", "OnSuccess true"}},
        OrderCase{"EnterANumberFails",
                  "EnterChampionship",
                  [](Rule& r) { r.Raw("1"); },
                  CallEnter,
                  {"fail event 1", "OnFail 1"}},
        OrderCase{"EnterAWordFails",
                  "EnterChampionship",
                  [](Rule& r) { r.Raw("yes"); },
                  CallEnter,
                  {"fail event yes", "OnFail yes"}},
        OrderCase{"EnterNothingFailsEmpty",
                  "EnterChampionship",
                  [](Rule& r) { r.NoData(); },
                  CallEnter,
                  {"fail event ", "OnFail "}},
        OrderCase{"EnterFaulted",
                  "EnterChampionship",
                  [](Rule& r) { r.Fault(); },
                  CallEnter,
                  {"fail event task faulted", "OnFail task faulted"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(DuelCallsTest, TheRideOfAnotherMapFailsWithTheRecordingsTextNotAHalfRide) {
    // The shipped ride is of map 0; asked for map 3 it is refused whole, and the failure
    // carries the reply text as every unreadable reply does.
    ChampionshipEnterData data;
    // Any map but 0 would do; it has to be set before the call so that the ride can be compared
    // with the request.
    data.mapId = 3;
    std::string failText;
    FbFunctions::GetBotInfo(
        data, [&](const BotRecordingData&) { seq.push_back("OnSuccess"); },
        [&](const std::string& t) {
            seq.push_back("OnFail");
            failText = t;
        });
    Deliver();
    // One failure event and one OnFail are expected. A success event or callback would add an
    // entry or displace one of these.
    ASSERT_EQ(seq.size(), 2u);
    EXPECT_EQ(seq[1], "OnFail");
    // Only the start is compared, as the failure text is the whole recording.
    EXPECT_EQ(seq[0].rfind("fail event {", 0), 0u);
    // The pattern has a blank after the colon, as the reply text has; the compact JSON of the
    // requests above would not match it.
    EXPECT_NE(failText.find("\"mapId\": 0"), std::string::npos);
}

// Both payloads go out as plain text: 12 becomes the characters 12, and the user id is sent
// without JSON quotes.
TEST_F(DuelCallsTest, EnterChampionshipSendsTheIdAsDecimalText) {
    FbFunctions::EnterChampionship(12, nullptr, nullptr);
    ASSERT_EQ(Calls("EnterChampionship").size(), 1u);
    EXPECT_EQ(Calls("EnterChampionship")[0].payload, std::optional<std::string>("12"));
    FbFunctions::GetOpponentInfo("uid-7", nullptr, nullptr);
    EXPECT_EQ(Calls("OnGetOpponentInfo")[0].payload, std::optional<std::string>("uid-7"));
}

// Deliver runs before the count is read, so a call that was merely postponed would be noticed too.
TEST_F(DuelCallsTest, TheTutorialRecordingIsNotSent) {
    BotRecordingData ride;
    EXPECT_EQ(FbFunctions::OnSendTutorialBotRecordingData(ride), "");
    Deliver();
    EXPECT_EQ(rig->backend->CallCount(), 0u);
}

}  // namespace
