#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "sdk/android/AndroidInterop.h"

namespace QEL::Networking {

class INetworkStateBroadcaster {
public:
    virtual ~INetworkStateBroadcaster() = default;
    virtual bool IsConnected() = 0;
};

// Whether the device has a working connection. Asked again on every read.
class NetworkState {
public:
    static bool IsConnected();
    // Made at first use: the Android broadcaster on the connectivity plugin. Another
    // implementation can be put in place (a platform without the plugin, tests).
    static std::shared_ptr<INetworkStateBroadcaster> Broadcaster();
    static void SetBroadcaster(std::shared_ptr<INetworkStateBroadcaster> broadcaster);
};

// Talks to the maker's connectivity plugin through the Android interop.
class AndroidNetworkStateBroadcaster final : public INetworkStateBroadcaster {
public:
    static constexpr const char* kBridgeClass = "com.qel.connectivity.ConnectivityVelmoBridge";

    // The plugin calls this proxy from its own thread; the new state is handed to the
    // main thread, where StateChanged is raised.
    class NetworkStateChangeListener final : public sdk::android::AndroidJavaProxy {
    public:
        static constexpr const char* kInterface = "com.qel.connectivity.NetworkStateChangeListener";
        explicit NetworkStateChangeListener(std::function<void(bool)> callback)
            : AndroidJavaProxy(kInterface), callback_(std::move(callback)) {}
        sdk::android::JavaValue Invoke(const std::string& methodName,
                                       const sdk::android::JavaArgs& args) override;
        // The method the plugin calls.
        void onNetworkStateChange(bool connected);

    private:
        std::function<void(bool)> callback_;
    };

    AndroidNetworkStateBroadcaster();
    ~AndroidNetworkStateBroadcaster() override = default;

    bool IsConnected() override;

    // Raised on the main thread when the plugin reports a change.
    engine::Event<bool>& StateChanged() { return *stateChanged_; }

private:
    void OnApplicationPaused(bool paused);

    std::shared_ptr<engine::Event<bool>> stateChanged_;
    std::shared_ptr<NetworkStateChangeListener> listener_;
    std::optional<sdk::android::AndroidJavaObject> javaObject;
    engine::Subscription pauseSubscription_;
};

}  // namespace QEL::Networking
