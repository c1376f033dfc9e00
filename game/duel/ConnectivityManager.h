#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

// Watches whether the device is online and turns each change into the match hub's
// OnConnected or OnLostConnection. One object of the boot scene for the whole run; a
// later copy destroys its object at creation. It checks at once when created and then
// once a second of real time, so it keeps watching while a popup holds the time scale at 0.
class ConnectivityManager : public engine::Behaviour {
public:
    // The living manager, or null.
    static ConnectivityManager* Instance();
    // Kept for listeners that want the raw state; nothing raises or hears it today.
    static engine::Event<bool>& onConnectionStateChanged();

    // The state last reported; empty until the first check.
    std::optional<bool> isConnected;

    // Reports `online`: raises the hub's event when it differs from the state last reported
    // (always at the first report), nothing otherwise.
    void InternetStateChanged(bool online);
    // Report offline and online by hand (debug use).
    void DisableConnection() { InternetStateChanged(false); }
    void EnableConnection() { InternetStateChanged(true); }

    // Online: the engine reports some way to the internet and the device's connectivity
    // bridge reports a connection. The bridge is asked only when the engine sees a way.
    static bool DeviceOnline();

    void Awake() override;

private:
    engine::Routine CheckRoutine();
};
