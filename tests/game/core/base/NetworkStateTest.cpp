/*
 * Checks how the network state gets from the connectivity plugin to the game. NetworkState creates
 * its broadcaster on first use; reads go through it to the plugin, application pauses are passed
 * on, and changes reported on the plugin's thread are queued and raised in the next frame on the
 * main thread. A broadcaster set beforehand takes the place of the Android one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/core/base/NetworkState.h"
#include "sdk/android/ConnectivityPlugin.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Networking::AndroidNetworkStateBroadcaster;
using QEL::Networking::NetworkState;
using sdk::android::ConnectivityPlugin;

class NetworkStateTest : public testing_support::EngineTest {};

TEST_F(NetworkStateTest, FirstUseMakesOneBridgeInDebugModeAndEveryReadAsksThePlugin) {
    EXPECT_EQ(ConnectivityPlugin::bridgesCreated(), 0);
    EXPECT_TRUE(NetworkState::IsConnected());
    EXPECT_EQ(ConnectivityPlugin::bridgesCreated(), 1);
    EXPECT_EQ(ConnectivityPlugin::debugModeCalls(), std::vector<bool>{true});

    ConnectivityPlugin::SetConnected(false);
    EXPECT_FALSE(NetworkState::IsConnected());
    ConnectivityPlugin::SetConnected(true);
    EXPECT_TRUE(NetworkState::IsConnected());
    // One for each of the three IsConnected() reads above.
    EXPECT_EQ(ConnectivityPlugin::isConnectedCalls(), 3) << "nothing is cached";
    EXPECT_EQ(ConnectivityPlugin::bridgesCreated(), 1);
}

TEST_F(NetworkStateTest, PauseAndResumeReachThePlugin) {
    // Creates the broadcaster, which has to exist before the pauses are sent.
    NetworkState::Broadcaster();
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    EXPECT_EQ(ConnectivityPlugin::pauseCalls(), (std::vector<bool>{true, false}));
}

TEST_F(NetworkStateTest, ChangesFromThePluginThreadAreRaisedOnTheMainThread) {
    auto broadcaster = std::dynamic_pointer_cast<AndroidNetworkStateBroadcaster>(NetworkState::Broadcaster());
    ASSERT_TRUE(broadcaster);
    std::vector<bool> heard;
    std::vector<std::thread::id> threads;
    auto sub = broadcaster->StateChanged().Subscribe([&](bool connected) {
        heard.push_back(connected);
        threads.push_back(std::this_thread::get_id());
    });

    ConnectivityPlugin::SetConnected(false);
    EXPECT_TRUE(heard.empty()) << "never raised on the plugin's thread";
    Step();
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(threads.at(0), std::this_thread::get_id());

    // While paused the plugin does not watch; back from the pause it reports what it missed.
    engine().SendApplicationPause(true);
    ConnectivityPlugin::SetConnected(true);
    Step();
    EXPECT_EQ(heard.size(), 1u);
    engine().SendApplicationPause(false);
    Step();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    // A change queued for a broadcaster that is gone by the next frame does nothing.
    ConnectivityPlugin::SetConnected(false);
    // NetworkState's pointer and the test's own both have to go before the step, or the queued
    // change would still find a live broadcaster.
    NetworkState::SetBroadcaster(nullptr);
    sub.Reset();
    broadcaster.reset();
    Step();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NetworkStateTest, TheBroadcasterCanBeReplaced) {
    struct Fixed : QEL::Networking::INetworkStateBroadcaster {
        bool IsConnected() override { return false; }
    };
    // Set before the first use, so the Android broadcaster and its bridge are never made, as the
    // count of 0 shows.
    NetworkState::SetBroadcaster(std::make_shared<Fixed>());
    EXPECT_FALSE(NetworkState::IsConnected());
    EXPECT_EQ(ConnectivityPlugin::bridgesCreated(), 0);
}

}  // namespace
