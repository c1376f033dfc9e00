#pragma once

// A table runner for the calls that change the player's state outside a duel: each case
// starts one operation and names its cloud function, the payload it must send, a reply,
// what must follow in order (bookings seen at the event, the event, the callback) and
// the fail event its failures go to, if any.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/format/NumberFormat.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace testing_support {

class CallTableTest;

struct CallCase {
    const char* name;
    const char* function;
    std::function<void(CallTableTest&)> start;
    std::optional<std::string> payload;
    std::string reply;
    // On success, in order: each event with the bookings it saw, then the callback.
    std::vector<std::string> seq;
    // The fail event of the operation; empty when it has none.
    std::string failEvent;
};
inline void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class CallTableTest : public BackendTest {
public:
    // The profile the calls start from: 40 hard, 100 soft; every counter at 0.
    static constexpr float kHard = 40.0f;
    static constexpr float kSoft = 100.0f;

    // A callback that notes it ran with what it saw of the mirror.
    template <class Reply>
    std::function<void(const Reply&)> Ok() {
        return [this](const Reply&) { seq.push_back("OnSuccess"); };
    }
    QEL::Firebase::Core::FbFunctions::OnFailAction Fail() {
        return [this](const std::string& text) { seq.push_back("OnFail " + text); };
    }

    std::vector<std::string> seq;

protected:
    void SetUp() override {
        BackendTest::SetUp();
        QEL::Firebase::Prefs::data = ShippedProfile();
        QEL::Firebase::Prefs::data->hard = kHard;
        QEL::Firebase::Prefs::data->soft = kSoft;
        for (auto set : {&AnalyticsManager::set_hard_game, &AnalyticsManager::set_soft_game,
                         &AnalyticsManager::set_hard_spent, &AnalyticsManager::set_soft_spent,
                         &AnalyticsManager::set_ad_hard, &AnalyticsManager::set_ad_soft}) {
            set(0.0f);
        }
        FbRemoteConfig::lootboxOpenTimeData = "LOT-cipher";
        FbRemoteConfig::dailyRewardsData = "DR-cipher";
        FbRemoteConfig::adStreakData = "AS-cipher";
        FbRemoteConfig::tutorialConfig.Lootbox = LootboxData{};
        FbRemoteConfig::tutorialConfig.Lootbox.Id = 9;
        FbRemoteConfig::tutorialConfig.Lootbox.box_name = "tutorial_crate";
        // The mirror first, as in the game: the listeners below see what it made of a reply.
        mirror = QEL::Firebase::LocalMirror::Subscribe();
        using Hub = FbClientActions;
        Note(Hub::OnUpgradeBikePartSuccess, "OnUpgradeBikePartSuccess");
        Note(Hub::OnEquipBikePartSuccess, "OnEquipBikePartSuccess");
        Note(Hub::OnStartOpeningLootboxSuccess, "OnStartOpeningLootboxSuccess");
        Note(Hub::OnOpenLootboxSuccess, "OnOpenLootboxSuccess");
        Note(Hub::OnOpenLootboxWithHardSuccess, "OnOpenLootboxWithHardSuccess");
        Note(Hub::OnCollectDailyRewardSuccess, "OnCollectDailyRewardSuccess");
        Note(Hub::OnCollectAdDailyRewardSuccess, "OnCollectAdDailyRewardSuccess");
        Note(Hub::OnReceiveUserAdStreakDataSuccess, "OnReceiveUserAdStreakDataSuccess");
        Note(Hub::OnUpdateCurrencySuccess, "OnUpdateCurrencySuccess");
        Note(Hub::OnAddLootboxSuccess, "OnAddLootboxSuccess");
        for (auto [event, name] : {std::pair{&Hub::OnUpgradeBikePartFailed, "OnUpgradeBikePartFailed"},
                                   {&Hub::OnEquipBikePartFailed, "OnEquipBikePartFailed"},
                                   {&Hub::OnStartOpeningLootboxFail, "OnStartOpeningLootboxFail"},
                                   {&Hub::OnOpenLootboxFail, "OnOpenLootboxFail"},
                                   {&Hub::OnOpenLootboxWithHardFail, "OnOpenLootboxWithHardFail"},
                                   {&Hub::OnCollectDailyRewardFail, "OnCollectDailyRewardFail"},
                                   {&Hub::OnReceiveUserAdStreakDataFailed, "OnReceiveUserAdStreakDataFailed"},
                                   {&Hub::OnAddLootboxFail, "OnAddLootboxFail"}}) {
            subs += event->Subscribe([this, name = std::string(name)](const std::string& text) {
                seq.push_back(name + " " + text);
            });
        }
    }

    // What has been booked so far: the game's gains and spendings, then the ad gains, each
    // as hard/soft.
    static std::string Booked() {
        auto n = [](float v) { return engine::NumberFormat::ToString(v); };
        return "game " + n(AnalyticsManager::hard_game()) + "/" + n(AnalyticsManager::soft_game()) +
               " spent " + n(AnalyticsManager::hard_spent()) + "/" + n(AnalyticsManager::soft_spent()) +
               " ad " + n(AnalyticsManager::ad_hard()) + "/" + n(AnalyticsManager::ad_soft());
    }

    // Runs the case's call against `rule` and answers it.
    void RunCase(const CallCase& c, const std::function<void(sdk::backend::LocalBackend::Rule&)>& rule) {
        rig->backend->ClearRules();
        rig->backend->ClearCalls();
        seq.clear();
        rule(rig->backend->On(c.function));
        c.start(*this);
        EXPECT_TRUE(seq.empty()) << "nothing is delivered before a later frame";
        Deliver();
    }

    engine::SubscriptionBag mirror;
    engine::SubscriptionBag subs;

private:
    template <class Event>
    void Note(Event& event, const char* name) {
        subs += event.Subscribe(
            [this, name = std::string(name)](const auto&) { seq.push_back(name + " " + Booked()); });
    }
};

// One Part's table: each file instantiates it with its cases.
class CallTable : public CallTableTest, public testing::WithParamInterface<CallCase> {
protected:
    // The reply answered: the payload sent, then bookings, event and callback in order.
    void ExpectSuccess() {
        const CallCase& c = GetParam();
        RunCase(c, [&](auto& rule) { rule.Reply(c.reply); });
        const auto calls = Calls(c.function);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].payload, c.payload);
        EXPECT_EQ(seq, c.seq);
    }

    // A fault, a cancel and a reply that does not parse: the fail event (where there is
    // one) then OnFail get the text; nothing is booked and the profile is as it was.
    void ExpectFailures() {
        const CallCase& c = GetParam();
        struct Outcome {
            std::function<void(sdk::backend::LocalBackend::Rule&)> rule;
            std::string text;
        };
        const std::vector<Outcome> outcomes{{[](auto& r) { r.Fault(); }, "task faulted"},
                                            {[](auto& r) { r.Cancel(); }, "task canceled"},
                                            {[](auto& r) { r.Raw("{not json"); }, "{not json"}};
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(o.text);
            const PrefsData before = *QEL::Firebase::Prefs::data;
            RunCase(c, o.rule);
            std::vector<std::string> expected;
            if (!c.failEvent.empty()) expected.push_back(c.failEvent + " " + o.text);
            expected.push_back("OnFail " + o.text);
            EXPECT_EQ(seq, expected);
            EXPECT_EQ(Booked(), "game 0/0 spent 0/0 ad 0/0");
            EXPECT_EQ(QEL::Firebase::Prefs::data->hard, before.hard);
            EXPECT_EQ(QEL::Firebase::Prefs::data->soft, before.soft);
            EXPECT_EQ(QEL::Firebase::Prefs::data->lootboxes.has_value(), before.lootboxes.has_value());
        }
    }
};

}  // namespace testing_support
