/*
 * Gives the match tests a fixture and a log of the events the match hub raises. The log subscribes
 * to the hub in SetUp and copies what arrives into vectors, in order of arrival, which the tests
 * then compare. Its subscriptions are dropped before the engine is torn down. The helpers drive a
 * duel through its fixed order of joining, accepting and loading.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "tests/support/EngineTest.h"

namespace match_test {

// What the match hub raised, with the real time of each tick.
struct MatchLog {
    // Pairs the countdown value with real time, so that the spacing can be checked even at time
    // scale 0.
    std::vector<std::pair<int, double>> ticks;
    std::vector<GameState> states;
    std::vector<MatchResults> results;
    std::vector<OpponentInfo> opponents;
    std::vector<Player> spawned;
    std::vector<std::string> left;
    std::vector<float> clock;
    // The handlers capture this log by address, so it must not be moved or copied while they are
    // subscribed.
    engine::SubscriptionBag subscriptions;

    void Listen() {
        subscriptions += NetworkClientActions::OnUpdateGameStartTimer().Subscribe(
            [this](int i) { ticks.emplace_back(i, engine::Time::realtimeSinceStartup()); });
        subscriptions += NetworkClientActions::OnGameStateChanged().Subscribe(
            [this](GameState s) { states.push_back(s); });
        subscriptions += NetworkClientActions::OnGetMatchResults().Subscribe(
            [this](const MatchResults& r) { results.push_back(r); });
        subscriptions += NetworkClientActions::OnFoundOpponent().Subscribe(
            [this](const OpponentInfo& o) { opponents.push_back(o); });
        // Bots are left out, so spawned holds only the player's own spawn.
        subscriptions += NetworkClientActions::OnSpawnPlayer().Subscribe([this](const Player& p, bool isBot) {
            if (!isBot) spawned.push_back(p);
        });
        subscriptions += NetworkClientActions::OnPlayerLeftGame().Subscribe(
            [this](const std::string& id) { left.push_back(id); });
        subscriptions +=
            NetworkClientActions::OnUpdateGameTimer().Subscribe([this](float t) { clock.push_back(t); });
    }
    // Drops the times for tests that compare only the sequence of values.
    std::vector<int> TickValues() const {
        std::vector<int> out;
        for (const auto& [i, at] : ticks) out.push_back(i);
        return out;
    }
};

class MatchTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The engine is set up first, and the log listens before the test body runs, so no event
        // of the test is missed.
        EngineTest::SetUp();
        log.Listen();
    }
    void TearDown() override {
        // Unsubscribing comes first, so nothing raised during the engine's teardown reaches the
        // log.
        log.subscriptions.Clear();
        EngineTest::TearDown();
    }
    // Steps `seconds` of real time (60 frames a second), whatever the time scale.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The tutorial done and boosters switched on remotely: the countdown starts on accepting.
    static void BoosterMode(bool on) {
        // This replaces the whole profile object, so call it before setting other fields through
        // Prefs::data, or they are lost.
        auto profile = std::make_shared<PrefsData>();
        profile->mvpTutorialCompleted = on;
        QEL::Firebase::Prefs::data = profile;
        auto boosters = std::make_shared<BoostersData>();
        boosters->boosters_active = on;
        FbRemoteConfig::boostersConfig = boosters;
    }
    // Join, accept and load a duel.
    static void JoinAcceptLoad() {
        // The order matters: a level loaded without a joined game does nothing.
        NetworkClientActions::OnJoinGame(1, 0);
        NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
        NetworkClientActions::OnLevelLoaded();
    }

    MatchLog log;
};

}  // namespace match_test
