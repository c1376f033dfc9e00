/*
 * Runs a connectivity watcher on a stepped test clock and checks which connection events it
 * raises. The fixture turns the hub's two events into one string, so a single comparison covers
 * both their number and their order. A test sets the engine's reachability or the bridge's answer,
 * steps some frames and reads the string. The subscriptions are made in SetUp, before a test calls
 * Create, because the first event is raised during creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/duel/ConnectivityManager.h"
#include "game/duel/match/NetworkClientActions.h"
#include "sdk/android/ConnectivityPlugin.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Application;
using engine::NetworkReachability;
using sdk::android::ConnectivityPlugin;

// The hub's two connection events as one log: "+" connected, "-" lost.
class ConnectivityManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        connected_ = NetworkClientActions::OnConnected().Subscribe([this] { events += "+"; });
        lost_ = NetworkClientActions::OnLostConnection().Subscribe([this] { events += "-"; });
    }
    // The callbacks capture this fixture, so both subscriptions are dropped before the base class
    // tears down.
    void TearDown() override {
        connected_ = {};
        lost_ = {};
        EngineTest::TearDown();
    }

    static ConnectivityManager& Create(const std::string& name = "ConnectivityManager") {
        return *engine::GameObject::Create(name).AddComponent<ConnectivityManager>();
    }
    // Frames of the test clock (60 a second).
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::string events;

private:
    engine::Subscription connected_;
    engine::Subscription lost_;
};

TEST_F(ConnectivityManagerTest, OnlineAtStartRaisesOneConnectedAtCreationThenNothing) {
    ConnectivityManager& manager = Create();
    EXPECT_EQ(events, "+") << "the first check runs when the manager is created";
    EXPECT_EQ(manager.isConnected, std::optional<bool>(true));
    EXPECT_EQ(ConnectivityManager::Instance(), &manager);
    Seconds(5);
    EXPECT_EQ(events, "+");
}

TEST_F(ConnectivityManagerTest, ThreeSecondsOfflineGiveOneLossAndOneReturnWithinASecond) {
    Create();
    Seconds(2.5);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Seconds(1);
    EXPECT_EQ(events, "+-");
    Seconds(2);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Setting the reachability raises nothing by itself; the return shows up once later frames
    // have run a check.
    EXPECT_EQ(events, "+-");
    Seconds(1);
    EXPECT_EQ(events, "+-+") << "carrier data counts as online";
    Seconds(4);
    EXPECT_EQ(events, "+-+");
}

TEST_F(ConnectivityManagerTest, ReachableButTheBridgeReportsNoConnectionIsOffline) {
    ConnectivityPlugin::SetConnected(false);
    ConnectivityManager& manager = Create();
    EXPECT_EQ(events, "-");
    EXPECT_EQ(manager.isConnected, std::optional<bool>(false));
}

TEST_F(ConnectivityManagerTest, TheBridgeIsAskedOnlyWhenTheEngineSeesAWay) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Create();
    // Read after creation, so the first check is not part of the comparison, just the three
    // seconds that follow.
    const int asked = ConnectivityPlugin::isConnectedCalls();
    Seconds(3);
    EXPECT_EQ(ConnectivityPlugin::isConnectedCalls(), asked);
    EXPECT_EQ(events, "-");
}

TEST_F(ConnectivityManagerTest, ASecondManagerDestroysItsObjectAndEventsAreNotDoubled) {
    ConnectivityManager& first = Create();
    engine::GameObject& second = Create("Another").gameObject();
    // A handle can still be tested once its object is destroyed, where the plain reference would
    // dangle.
    engine::Handle<engine::GameObject> secondObject(&second);
    Step();
    EXPECT_FALSE(secondObject) << "the later copy removed its whole object";
    EXPECT_EQ(ConnectivityManager::Instance(), &first);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Seconds(1);
    // A second "+" or a second "-" here would mean that the later copy had also reported.
    EXPECT_EQ(events, "+-");
}

TEST_F(ConnectivityManagerTest, KeepsWatchingAtTimeScaleZeroAndAcrossSceneLoads) {
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    Create();
    // A check timed on scaled time would not come due again at scale zero, so the loss below would
    // be missed.
    engine::Time::SetTimeScale(0.0f);
    engine::SceneManager::LoadScene("Empty");
    Step();
    ASSERT_NE(ConnectivityManager::Instance(), nullptr);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Seconds(1);
    EXPECT_EQ(events, "+-");
}

// The manager already knows it is online, so EnableConnection adds nothing; the first
// DisableConnection adds "-" and the second repeats a known state.
TEST_F(ConnectivityManagerTest, ReportsByHandFollowTheSameChangeRule) {
    ConnectivityManager& manager = Create();
    manager.EnableConnection();
    manager.DisableConnection();
    manager.DisableConnection();
    EXPECT_EQ(events, "+-");
}

}  // namespace
