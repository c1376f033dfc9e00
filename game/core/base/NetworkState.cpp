/*
 * Answers connectivity queries through one shared, replaceable broadcaster, by default one that
 * wraps an Android plugin. Queries go straight to the plugin, while its change reports travel from
 * the listener through the main-thread queue to an event. Application pauses are passed on to the
 * plugin as well.
 */
#include "game/core/base/NetworkState.h"

#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StaticReset.h"
#include "game/core/base/ApplicationEvents.h"

namespace QEL::Networking {

namespace {

std::shared_ptr<INetworkStateBroadcaster>& BroadcasterSlot() {
    static std::shared_ptr<INetworkStateBroadcaster> broadcaster;
    return broadcaster;
}

// Drops the shared broadcaster at a static reset; the next query then makes a new one.
const bool kReset = engine::RegisterStaticReset([] { BroadcasterSlot().reset(); });

}  // namespace

bool NetworkState::IsConnected() { return Broadcaster()->IsConnected(); }

std::shared_ptr<INetworkStateBroadcaster> NetworkState::Broadcaster() {
    auto& slot = BroadcasterSlot();
    // An empty slot is filled here, so setting a null broadcaster brings the Android one back at
    // the next use.
    if (!slot) slot = std::make_shared<AndroidNetworkStateBroadcaster>();
    return slot;
}

void NetworkState::SetBroadcaster(std::shared_ptr<INetworkStateBroadcaster> broadcaster) {
    BroadcasterSlot() = std::move(broadcaster);
}

sdk::android::JavaValue AndroidNetworkStateBroadcaster::NetworkStateChangeListener::Invoke(
    const std::string& methodName, const sdk::android::JavaArgs& args) {
    // The call must match in name, count and type: one bool is accepted, while no argument or a
    // string ends in the exception below.
    if (methodName == "onNetworkStateChange" && args.size() == 1 && std::holds_alternative<bool>(args[0])) {
        onNetworkStateChange(std::get<bool>(args[0]));
        return {};
    }
    throw sdk::android::AndroidJavaException("java.lang.NoSuchMethodError: " + methodName);
}

void AndroidNetworkStateBroadcaster::NetworkStateChangeListener::onNetworkStateChange(bool connected) {
    if (callback_) callback_(connected);
}

AndroidNetworkStateBroadcaster::AndroidNetworkStateBroadcaster()
    : stateChanged_(std::make_shared<engine::Event<bool>>()) {
    pauseSubscription_ =
        QEL::ApplicationEvents::AddApplicationPaused([this](bool paused) { OnApplicationPaused(paused); });
    // The plugin's thread only queues; the event is raised on the main thread, and not
    // at all once this broadcaster is gone.
    std::weak_ptr<engine::Event<bool>> weakEvent = stateChanged_;
    // The listener holds the event weakly, so a report still queued when the broadcaster is
    // destroyed finds nothing to raise. It is made before the Java object, whose constructor takes
    // it.
    listener_ = std::make_shared<NetworkStateChangeListener>([weakEvent](bool connected) {
        engine::MainThreadDispatcher::Enqueue([weakEvent, connected] {
            // Locking keeps the event alive until Raise returns, even if a subscriber releases the
            // broadcaster.
            if (auto event = weakEvent.lock(); event && event->HasSubscribers()) event->Raise(connected);
        });
    });
    javaObject.emplace(
        kBridgeClass,
        sdk::android::JavaArgs{std::static_pointer_cast<sdk::android::AndroidJavaProxy>(listener_)});
    javaObject->Call("setDebugMode", {true});
}

bool AndroidNetworkStateBroadcaster::IsConnected() { return javaObject->Call<bool>("isConnected"); }

void AndroidNetworkStateBroadcaster::OnApplicationPaused(bool paused) {
    javaObject->Call("onApplicationPause", {paused});
}

}  // namespace QEL::Networking
