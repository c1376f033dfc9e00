/*
 * Simulates a device's connection and the bridge objects that report its changes to a game's
 * listener proxy. Java calls reach a bridge by method name, while SetConnected changes the state
 * from outside; both work on one shared device record guarded by its mutex. A bridge remembers the
 * state it last reported, so it does not repeat itself, and a change missed during a pause is told
 * on resume. What to report is decided under the lock, and listeners are called after it is
 * released.
 */
#include "sdk/android/ConnectivityPlugin.h"

#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/StaticReset.h"

namespace sdk::android {

namespace {

class Bridge;

struct DeviceState {
    std::mutex mutex;
    bool connected = true;
    int isConnectedCalls = 0;
    int bridgesCreated = 0;
    std::vector<bool> pauseCalls;
    std::vector<bool> debugModeCalls;
    // Weak, so this list does not keep a bridge alive after its owners let go; expired entries are
    // skipped when the state changes.
    std::vector<std::weak_ptr<Bridge>> bridges;
};

DeviceState& Device() {
    static DeviceState state;
    return state;
}

const bool kDeviceReset = engine::RegisterStaticReset([] {
    auto& d = Device();
    std::lock_guard lock(d.mutex);
    d.connected = true;
    d.isConnectedCalls = 0;
    d.bridgesCreated = 0;
    d.pauseCalls.clear();
    d.debugModeCalls.clear();
    // Bridges made before a reset drop out of the list, so SetConnected no longer reaches them
    // even if something still holds them.
    d.bridges.clear();
});

bool BoolArg(const JavaArgs& args, const std::string& method) {
    if (args.size() != 1 || !std::holds_alternative<bool>(args[0])) {
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + method + " takes one boolean");
    }
    return std::get<bool>(args[0]);
}

class Bridge final : public JavaInstance {
public:
    Bridge(std::shared_ptr<AndroidJavaProxy> listener, bool connected)
        : listener_(std::move(listener)), reported_(connected) {}

    JavaValue Call(const std::string& methodName, const JavaArgs& args) override {
        auto& d = Device();
        if (methodName == "setDebugMode") {
            bool on = BoolArg(args, methodName);
            std::lock_guard lock(d.mutex);
            d.debugModeCalls.push_back(on);
            return {};
        }
        if (methodName == "isConnected") {
            if (!args.empty())
                throw AndroidJavaException("java.lang.NoSuchMethodError: isConnected takes nothing");
            std::lock_guard lock(d.mutex);
            ++d.isConnectedCalls;
            return d.connected;
        }
        if (methodName == "onApplicationPause") {
            bool paused = BoolArg(args, methodName);
            bool notify = false;
            bool state = false;
            {
                std::lock_guard lock(d.mutex);
                d.pauseCalls.push_back(paused);
                paused_ = paused;
                // Back from a pause the plugin looks again and reports a change it missed.
                if (!paused && reported_ != d.connected) {
                    reported_ = d.connected;
                    notify = true;
                    state = d.connected;
                }
            }
            if (notify) NotifyOnPluginThread(state);
            return {};
        }
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + methodName);
    }

    // Called with the device lock held: whether this bridge reports `state`.
    bool TakeChange(bool state) {
        // Nothing is recorded while paused, so reported_ keeps what the listener last heard. Last
        // told true, paused, then set to false: this returns false, and the resume in Call finds
        // true against false and reports it. A drop that recovers during the pause is not
        // reported.
        if (paused_ || reported_ == state) return false;
        reported_ = state;
        return true;
    }

    // Runs the listener on a thread other than the caller's, and join makes the call finish before
    // this returns. Call it without the device lock: a listener that asks isConnected would
    // otherwise wait for a lock whose holder waits in join.
    void NotifyOnPluginThread(bool state) {
        auto listener = listener_;
        std::thread([listener, state] {
            listener->Invoke(ConnectivityPlugin::kListenerMethod, {state});
        }).join();
    }

private:
    std::shared_ptr<AndroidJavaProxy> listener_;
    bool paused_ = false;
    // Starts as the state at construction, so a new bridge makes no initial call.
    bool reported_;
};

}  // namespace

JavaClassDefinition ConnectivityPlugin::Definition() {
    JavaClassDefinition def;
    def.construct = [](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
        const std::shared_ptr<AndroidJavaProxy>* proxy =
            args.size() == 1 ? std::get_if<std::shared_ptr<AndroidJavaProxy>>(&args[0]) : nullptr;
        if (!proxy || !*proxy || (*proxy)->javaInterface() != kListenerInterface) {
            throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: ") + kBridgeClass +
                                       " is constructed with one " + kListenerInterface);
        }
        auto& d = Device();
        // One lock covers reading the state and joining the list, so no change can fall between
        // them and be missed by the new bridge.
        std::lock_guard lock(d.mutex);
        auto bridge = std::make_shared<Bridge>(*proxy, d.connected);
        d.bridges.push_back(bridge);
        ++d.bridgesCreated;
        return bridge;
    };
    return def;
}

void ConnectivityPlugin::SetConnected(bool connected) {
    auto& d = Device();
    // Strong references keep the chosen bridges alive between releasing the lock and calling them.
    std::vector<std::shared_ptr<Bridge>> toNotify;
    {
        std::lock_guard lock(d.mutex);
        d.connected = connected;
        for (auto& weak : d.bridges) {
            if (auto bridge = weak.lock(); bridge && bridge->TakeChange(connected))
                toNotify.push_back(bridge);
        }
    }
    for (auto& bridge : toNotify) bridge->NotifyOnPluginThread(connected);
}

bool ConnectivityPlugin::connected() {
    std::lock_guard lock(Device().mutex);
    return Device().connected;
}

int ConnectivityPlugin::isConnectedCalls() {
    std::lock_guard lock(Device().mutex);
    return Device().isConnectedCalls;
}

const std::vector<bool>& ConnectivityPlugin::pauseCalls() { return Device().pauseCalls; }
const std::vector<bool>& ConnectivityPlugin::debugModeCalls() { return Device().debugModeCalls; }

int ConnectivityPlugin::bridgesCreated() {
    std::lock_guard lock(Device().mutex);
    return Device().bridgesCreated;
}

}  // namespace sdk::android
