#pragma once

#include <string>
#include <vector>

#include "sdk/android/AndroidInterop.h"

namespace sdk::android {

// Stand-in for the maker's connectivity plugin. Its bridge object watches the device's
// connection and calls the game's listener proxy, from the plugin's own thread, when
// the state changes; it stops watching while the application is paused.
//
// The device's connection is simulated: tests and tools set it here.
class ConnectivityPlugin {
public:
    static constexpr const char* kBridgeClass = "com.qel.connectivity.ConnectivityVelmoBridge";
    static constexpr const char* kListenerInterface = "com.qel.connectivity.NetworkStateChangeListener";
    static constexpr const char* kListenerMethod = "onNetworkStateChange";

    static JavaClassDefinition Definition();

    // Changes the simulated connection. Every bridge that is watching (not paused) and
    // last told its listener something else calls it with the new state, on a plugin
    // thread; this returns once those calls have returned.
    static void SetConnected(bool connected);
    static bool connected();

    // What the game asked of the plugin, for tests.
    static int isConnectedCalls();
    static const std::vector<bool>& pauseCalls();
    static const std::vector<bool>& debugModeCalls();
    static int bridgesCreated();
};

}  // namespace sdk::android
