#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "game/core/base/QelSingleton.h"

namespace QEL {

// The application's pause, focus and quit notifications as static events, for plain
// objects that receive no engine callbacks. The first use creates the broadcaster that
// turns the engine's notifications into these events.
class ApplicationEvents {
public:
    ApplicationEvents() = delete;

    // Raised with true when the application is paused, false when it resumes. The only one
    // of the three events that other code can subscribe to.
    [[nodiscard]] static engine::Subscription AddApplicationPaused(std::function<void(bool)> handler);

    // The component that hears the engine's notifications and raises the events.
    class ApplicationEventBroadcaster : public Singleton<ApplicationEventBroadcaster> {
    public:
        void OnApplicationPause(bool paused) override;
        void OnApplicationFocus(bool focused) override;
        void OnApplicationQuit() override;
    };

private:
    friend struct ApplicationEventsTestAccess;

    struct Events {
        engine::Event<bool> ApplicationPaused;
        engine::Event<bool> ApplicationFocused;
        engine::Event<> ApplicationQuit;
    };
    // The events, after making sure the broadcaster exists.
    static Events& Use();
    static Events& EventsState();
};

}  // namespace QEL
