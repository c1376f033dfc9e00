/*
 * Drives the six jump event and booster calls against a scripted local backend and checks what
 * they send and in which order their effects appear. The fixture sets a known profile, subscribes
 * the mirror and then its own recorders, and merges events, callbacks and analytics into one list
 * of lines. Small wrappers give the calls a common shape, so one table can cover the normal
 * replies and another the failures that must leave profile and bookings alone. Callbacks wait for
 * Deliver, so a test scripts the backend, makes the call, delivers, and then reads the timeline.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "sdk/backend/Analytics.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::LocalMirror;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;
using Rule = sdk::backend::LocalBackend::Rule;

// Joins counts with commas and no trailing separator: {2, 5, 1} becomes 2,5,1, and an empty list
// becomes an empty string.
std::string Counts(const std::vector<std::int32_t>& counts) {
    std::string out;
    for (std::size_t i = 0; i < counts.size(); ++i) out += (i ? "," : "") + std::to_string(counts[i]);
    return out;
}
std::string Whole(float value) { return std::to_string(static_cast<int>(value)); }

// The six calls' one timeline: every event, callback and analytics event in the order seen,
// each event noting what the mirror (subscribed first, as in the game) made of it.
class JumpEventBoosterCallsTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The config strings are distinct, so a payload shows which of them its call sent: the
        // landing sends the difficulties, the jump ad the jump data, and the booster calls the
        // boosters.
        FbRemoteConfig::longestJumpData = "ENC-JUMP";
        FbRemoteConfig::longestJumpDifficultiesData = "ENC-DIFFICULTIES";
        FbRemoteConfig::boostersConfigData = "ENC-BOOSTERS";
        Prefs::data = ShippedProfile();
        Prefs::data->soft = 500.0f;
        Prefs::data->hard = 20.0f;
        // Hard and these counts differ from those in kBoosterReply, so a line with hard 10 or
        // boosters 2,5,1 shows that the reply has reached the profile.
        Prefs::data->boostersCount = {3, 1, 1};
        Prefs::data->currentChampionship = 0;
        Prefs::data->jumpEventFreeAttempts = 1;
        // Subscribed before the recorders below, because listeners run in the order they
        // subscribed; a recorder placed ahead would note the old profile, such as hard 20 instead
        // of 10.
        mirror = LocalMirror::Subscribe();
        // analyticsSeen starts at 0, so the sink must be empty before the first note or old events
        // would appear on the timeline.
        sdk::backend::Analytics::ClearEvents();

        subs += FbClientActions::OnEnterJumpEventSuccess.Subscribe([this] { Note("enter event"); });
        subs +=
            FbClientActions::OnWatchJumpEventAdSuccess.Subscribe([this](const JumpEventWatchAdReturnData& d) {
                Note("jump ad event " + std::to_string(d.attempts) + " mirror free attempts " +
                     std::to_string(Prefs::data->jumpEventFreeAttempts));
            });
        subs += FbClientActions::OnWatchBoostersAdSuccess.Subscribe([this](const BoosterAdReturnData& d) {
            Note("booster ad event " + std::to_string(d.boosterId) + " mirror " +
                 Counts(Prefs::data->boostersCount) + " watched " +
                 std::to_string(Prefs::data->boostersAdsWatched));
        });
        // The booked amount is noted beside the mirror's value to pin their order: hard falling
        // from 20 to 10 is booked as 10 spent only if the totals are compared before the mirror
        // overwrites the old one.
        subs += FbClientActions::OnUpdateCurrencySuccess.Subscribe([this](const Currency& c) {
            Note("currency event soft " + Whole(c.soft) + " hard " + Whole(c.hard) + " attempts " +
                 std::to_string(c.userJumpEventAttempts) + " mirror hard " + Whole(Prefs::data->hard) +
                 " booked spent " + Whole(AnalyticsManager::hard_spent()));
        });
        subs += FbClientActions::OnUpdateBoosters.Subscribe([this](const BoostersReturnData&) {
            Note("boosters event mirror " + Counts(Prefs::data->boostersCount));
        });
    }
    // Analytics events reach the sink as they are sent: flushing them before every note
    // keeps them in their place on the timeline.
    void Note(const std::string& line) {
        Flush();
        seq.push_back(line);
    }
    // Appends the names of events past analyticsSeen, then moves the index to the end, so an event
    // enters the timeline once. Clearing the sink in the middle of a test would leave the index
    // too high and hide later events.
    void Flush() {
        const auto events = sdk::backend::Analytics::events();
        for (std::size_t i = analyticsSeen; i < events.size(); ++i)
            seq.push_back("analytics " + events[i].name);
        analyticsSeen = events.size();
    }
    // The last flush catches events sent after the final note, such as booster_used_1_2, which
    // follows the OnSuccess line. Reading seq directly would miss them.
    std::vector<std::string> Timeline() {
        Flush();
        return seq;
    }

    engine::SubscriptionBag mirror;
    engine::SubscriptionBag subs;
    std::vector<std::string> seq;
    std::size_t analyticsSeen = 0;
};

using Seq = std::vector<std::string>;
using NoteFn = std::function<void(const std::string&)>;
using Call = std::function<void(const NoteFn& note)>;

// The callbacks capture note by value, here and in the wrappers below. They run during Deliver,
// when the function object passed to the wrapper is already gone, so a captured reference would
// dangle.
void Enter(const NoteFn& note) {
    FbFunctions::EnterJumpEvent([note] { note("OnSuccess"); },
                                [note](const std::string& t) { note("OnFail " + t); });
}
// Reads the profile through d.userData without a null check, relying on the call to treat a reply
// without a profile as a failure.
void Landed(const NoteFn& note) {
    FbFunctions::PlayerLandedInJumpEvent(
        123.5f, 2,
        [note](const EventRewardReturnData& d) {
            note("OnSuccess crate " + d.reward.box_name + " profile soft " + Whole(d.userData->soft));
        },
        [note](const std::string& t) { note("OnFail " + t); });
}
void JumpAd(const NoteFn& note) {
    FbFunctions::WatchJumpEventAd(
        [note](const JumpEventWatchAdReturnData& d) {
            note("OnSuccess received " + std::to_string(d.received));
        },
        [note](const std::string& t) { note("OnFail " + t); });
}
void BoosterAd(const NoteFn& note) {
    FbFunctions::WatchFreeBoosterAd(
        [note](const BoosterAdReturnData& d) { note("OnSuccess booster " + std::to_string(d.boosterId)); },
        [note](const std::string& t) { note("OnFail " + t); });
}
void Buy(const NoteFn& note) {
    FbFunctions::BuyBooster(
        0, 2, [note](const BoostersReturnData& d) { note("OnSuccess " + Counts(d.boosters)); },
        [note](const std::string& t) { note("OnFail " + t); });
}
// Takes a booster id only; the pack id 0 in the expected payload is added by the call.
void Use(const NoteFn& note) {
    FbFunctions::UseBooster(
        1, [note](const BoostersReturnData& d) { note("OnSuccess " + Counts(d.boosters)); },
        [note](const std::string& t) { note("OnFail " + t); });
}

struct CallCase {
    const char* name;
    const char* function;
    Call call;
    // Unset: the shipped fixture answers.
    std::function<void(Rule&)> rule;
    // Compared with the recorded payload, so an unset value asserts that the call sent none.
    std::optional<std::string> payload;
    Seq seq;
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

const char* kBoosterReply = R"({"boosters":[2,5,1],"hard":10,"boosterUsed":true})";
// Repeats the starting counts and hard total with boosterUsed false, the flag that keeps the use
// event from being sent.
const char* kUnusedReply = R"({"boosters":[3,1,1],"hard":20,"boosterUsed":false})";

// The enter rows show that the reply's value does not matter, only that it reads as a boolean:
// true and a padded FaLsE both succeed, while 1 fails and is handed on as the error text.
const CallCase kCalls[] = {
    {"enter true",
     "OnEnterJumpEvent",
     Enter,
     [](Rule& r) { r.Raw("true"); },
     std::nullopt,
     {"OnSuccess", "enter event"}},
    {"enter false is a success too",
     "OnEnterJumpEvent",
     Enter,
     [](Rule& r) { r.Raw(" FaLsE \n"); },
     std::nullopt,
     {"OnSuccess", "enter event"}},
    {"enter number fails with its text",
     "OnEnterJumpEvent",
     Enter,
     [](Rule& r) { r.Raw("1"); },
     std::nullopt,
     {"OnFail 1"}},
    {"enter without data fails empty",
     "OnEnterJumpEvent",
     Enter,
     [](Rule& r) { r.NoData(); },
     std::nullopt,
     {"OnFail "}},
    {"landed",
     "OnPlayerLandedInJumpEvent",
     Landed,
     [](Rule& r) {
         // Three soft values are in play: 500 in the starting profile, 900 in the replied one and
         // 400 in the reward. The expected 900 shows that the callback gets the replied profile.
         r.Reply(R"({"userData":{"soft":900,"hard":20},"reward":{"box_name":"rare_box","soft":400}})");
     },
     R"({"eventDifficultiesData":"ENC-DIFFICULTIES","distance":123.5,"difficultyId":2})",
     {"OnSuccess crate rare_box profile soft 900"}},
    {"landed without a profile fails",
     "OnPlayerLandedInJumpEvent",
     Landed,
     [](Rule& r) { r.Reply(R"({"reward":{"box_name":"rare_box"}})"); },
     R"({"eventDifficultiesData":"ENC-DIFFICULTIES","distance":123.5,"difficultyId":2})",
     {R"(OnFail {"reward":{"box_name":"rare_box"}})"}},
    {"jump ad",
     "OnWatchJumpEventAd",
     JumpAd,
     nullptr,
     "ENC-JUMP",
     {"jump ad event 4 mirror free attempts 4", "OnSuccess received 1"}},
    {"booster ad",
     "OnWatchFreeBoosterAd",
     BoosterAd,
     nullptr,
     "ENC-BOOSTERS",
     {"booster ad event 0 mirror 2,1,1 watched 1", "OnSuccess booster 0"}},
    {"buy books hard then currency then boosters then callback then event",
     "OnBuyBooster",
     Buy,
     [](Rule& r) { r.Reply(kBoosterReply); },
     R"({"data":"ENC-BOOSTERS","boosterId":0,"packId":2})",
     {"currency event soft 500 hard 10 attempts 0 mirror hard 10 booked spent 10",
      "boosters event mirror 2,5,1", "OnSuccess 2,5,1", "analytics booster_purchase_hard_1_3"}},
    {"use sends pack 0 and its event after the callback",
     "OnUseBooster",
     Use,
     [](Rule& r) { r.Reply(kBoosterReply); },
     R"({"data":"ENC-BOOSTERS","boosterId":1,"packId":0})",
     {"boosters event mirror 2,5,1", "OnSuccess 2,5,1", "analytics booster_used_1_2"}},
    {"use not used is a success without event",
     "OnUseBooster",
     Use,
     [](Rule& r) { r.Reply(kUnusedReply); },
     R"({"data":"ENC-BOOSTERS","boosterId":1,"packId":0})",
     {"boosters event mirror 3,1,1", "OnSuccess 3,1,1"}},
};

class JumpEventBoosterCalls : public JumpEventBoosterCallsTest,
                              public testing::WithParamInterface<CallCase> {};

TEST_P(JumpEventBoosterCalls, SendTheirPayloadAndRunTheirStepsInOrder) {
    const CallCase& c = GetParam();
    if (c.rule) c.rule(rig->backend->On(c.function));
    c.call([this](const std::string& line) { Note(line); });
    EXPECT_TRUE(seq.empty()) << "nothing runs before the call returns";
    Deliver();
    const auto calls = Calls(c.function);
    // Stops the test on a wrong count, since calls[0] below would read past an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].payload, c.payload);
    EXPECT_EQ(Timeline(), c.seq);
    EXPECT_EQ(rig->backend->CallCount(), 1u) << "one call, never retried";
}

INSTANTIATE_TEST_SUITE_P(Calls, JumpEventBoosterCalls, testing::ValuesIn(kCalls),
                         testing_support::CaseName());

// ---- failures: OnFail alone, once, and nothing else changes

struct FailCase {
    const char* name;
    const char* function;
    Call call;
    // Called without a check, unlike the rule in CallCase, so a row must supply one; an empty
    // std::function would throw.
    std::function<void(Rule&)> rule;
    std::string text;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// A faulted or canceled task gives a fixed text, while an unreadable reply is passed on exactly as
// received. Valid JSON can fail too: a bare null, an array, or a field of the wrong type such as
// userData 7.
const FailCase kFails[] = {
    {"enter faulted", "OnEnterJumpEvent", Enter, [](Rule& r) { r.Fault(); }, "task faulted"},
    {"enter canceled", "OnEnterJumpEvent", Enter, [](Rule& r) { r.Cancel(); }, "task canceled"},
    {"landed not json", "OnPlayerLandedInJumpEvent", Landed, [](Rule& r) { r.Raw("oops"); }, "oops"},
    {"landed profile of the wrong type", "OnPlayerLandedInJumpEvent", Landed,
     [](Rule& r) { r.Raw(R"({"userData":7})"); }, R"({"userData":7})"},
    {"landed faulted", "OnPlayerLandedInJumpEvent", Landed, [](Rule& r) { r.Fault(); }, "task faulted"},
    {"jump ad not an object", "OnWatchJumpEventAd", JumpAd, [](Rule& r) { r.Raw("[4]"); }, "[4]"},
    {"jump ad canceled", "OnWatchJumpEventAd", JumpAd, [](Rule& r) { r.Cancel(); }, "task canceled"},
    {"booster ad not json", "OnWatchFreeBoosterAd", BoosterAd, [](Rule& r) { r.Raw("{boosters"); },
     "{boosters"},
    {"booster ad faulted", "OnWatchFreeBoosterAd", BoosterAd, [](Rule& r) { r.Fault(); }, "task faulted"},
    {"buy counts of the wrong type", "OnBuyBooster", Buy,
     [](Rule& r) { r.Raw(R"({"boosters":"4","hard":1})"); }, R"({"boosters":"4","hard":1})"},
    {"buy faulted", "OnBuyBooster", Buy, [](Rule& r) { r.Fault(); }, "task faulted"},
    {"use null", "OnUseBooster", Use, [](Rule& r) { r.Raw("null"); }, "null"},
    {"use canceled", "OnUseBooster", Use, [](Rule& r) { r.Cancel(); }, "task canceled"},
};

class JumpEventBoosterFailures : public JumpEventBoosterCallsTest,
                                 public testing::WithParamInterface<FailCase> {};

TEST_P(JumpEventBoosterFailures, ReachOnFailAloneAndChangeNothing) {
    const FailCase& c = GetParam();
    // The whole profile is compared as JSON, so a change to a serialized field shows without
    // naming it. The booked totals are compared with their earlier values rather than with zero.
    const std::string before = engine::JsonUtility::ToJson(*Prefs::data);
    const float spent = AnalyticsManager::hard_spent();
    const float gained = AnalyticsManager::hard_game();
    c.rule(rig->backend->On(c.function));
    c.call([this](const std::string& line) { Note(line); });
    Deliver();
    EXPECT_EQ(Timeline(), Seq{"OnFail " + c.text});
    EXPECT_EQ(engine::JsonUtility::ToJson(*Prefs::data), before);
    EXPECT_EQ(AnalyticsManager::hard_spent(), spent);
    EXPECT_EQ(AnalyticsManager::hard_game(), gained);
}

INSTANTIATE_TEST_SUITE_P(Failures, JumpEventBoosterFailures, testing::ValuesIn(kFails),
                         testing_support::CaseName());

TEST_F(JumpEventBoosterCallsTest, BuyingKeepsTheSoftTotalAndTakesTheRepliedHardTotal) {
    rig->backend->On("OnBuyBooster").Reply(kBoosterReply);
    // Both callbacks are null, which the call accepts. The reply has no soft field, so soft stays
    // at 500 while hard and the counts come from the reply.
    FbFunctions::BuyBooster(0, 2, nullptr, nullptr);
    Deliver();
    EXPECT_EQ(Prefs::data->soft, 500.0f);
    EXPECT_EQ(Prefs::data->hard, 10.0f);
    EXPECT_EQ(Prefs::data->boostersCount, (std::vector<std::int32_t>{2, 5, 1}));
}

TEST_F(JumpEventBoosterCallsTest, TheUseEventReadsTheChampionshipWhenItIsSent) {
    rig->backend->On("OnUseBooster").Reply(kBoosterReply);
    FbFunctions::UseBooster(
        1, [](const BoostersReturnData&) { Prefs::data->currentChampionship = 3; }, nullptr);
    // Three values tell the moments apart: the championship is 0 when the call is made, 1 when the
    // reply is delivered and 3 after the callback. The event name holds that number plus one, so
    // booster_used_4_2 means it was read after the callback; an earlier reading would give 1 or 2.
    Prefs::data->currentChampionship = 1;
    Deliver();
    EXPECT_EQ(Timeline(), (Seq{"boosters event mirror 2,5,1", "analytics booster_used_4_2"}));
}

}  // namespace
