/*
 * Polls the device's connectivity in a coroutine and passes each change on to the match hub. Awake
 * stores the first instance, keeps it across scene loads and starts the loop. The instance handle
 * and the raw event live in one function-local static, which a static reset empties.
 */
#include "game/duel/ConnectivityManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "game/core/base/NetworkState.h"
#include "game/duel/match/NetworkClientActions.h"

namespace {

constexpr float kCheckInterval = 1.0f;

struct Statics {
    engine::Handle<ConnectivityManager> instance;
    engine::Event<bool> stateChanged;
};

Statics& S() {
    static Statics statics;
    // The initializer of a local static runs a single time, so the reset is registered on the
    // first access and not again.
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        S().instance.Reset();
        S().stateChanged.Clear();
    });
    return statics;
}

}  // namespace

ConnectivityManager* ConnectivityManager::Instance() { return S().instance.Get(); }
engine::Event<bool>& ConnectivityManager::onConnectionStateChanged() { return S().stateChanged; }

bool ConnectivityManager::DeviceOnline() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        return false;
    return QEL::Networking::NetworkState::IsConnected();
}

void ConnectivityManager::Awake() {
    ConnectivityManager* current = Instance();
    // A duplicate leaves before it stores its handle or starts the loop, so it never reports a
    // state.
    if (current != nullptr && current != this) {
        engine::Destroy(&gameObject());
        return;
    }
    S().instance = engine::Handle<ConnectivityManager>(this);
    engine::DontDestroyOnLoad(&gameObject());
    StartCoroutine(CheckRoutine());
}

void ConnectivityManager::InternetStateChanged(bool online) {
    // The states true, true, false raise OnConnected once and then OnLostConnection once. The new
    // state is stored before the event, so a listener that reads isConnected already sees it.
    if (isConnected.has_value() && *isConnected == online) return;
    isConnected = online;
    if (online) {
        NetworkClientActions::OnConnected().Raise();
    } else {
        NetworkClientActions::OnLostConnection().Raise();
    }
}

engine::Routine ConnectivityManager::CheckRoutine() {
    while (true) {
        InternetStateChanged(DeviceOnline());
        co_await engine::WaitForSecondsRealtime{kCheckInterval};
    }
}
