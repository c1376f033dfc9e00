/*
 * Checks that reachability starts as the local network, that each value set replaces the last, and
 * that the setting lasts only as long as its engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/NetworkReachability.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Application;
using engine::NetworkReachability;

class NetworkReachabilityTest : public testing_support::EngineTest {};

TEST_F(NetworkReachabilityTest, TheLocalNetworkUntilSetAndAgainInTheNextEngine) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The carrier value is still set here, so reading the local network afterwards shows that
    // nothing carries over.
    Restart();
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
