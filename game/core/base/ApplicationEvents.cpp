/*
 * Turns the engine's pause, focus and quit callbacks into static events. Subscribing goes through
 * Use, which obtains the broadcaster component the first time; the component then raises the
 * shared events. A static reset clears the subscribers and the flag together, so the next use
 * obtains a broadcaster again.
 */
#include "game/core/base/ApplicationEvents.h"

#include "engine/core/StaticReset.h"

namespace QEL {

namespace {
bool broadcasterObtained = false;
}  // namespace

ApplicationEvents::Events& ApplicationEvents::EventsState() {
    static Events events;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        events.ApplicationPaused.Clear();
        events.ApplicationFocused.Clear();
        events.ApplicationQuit.Clear();
        broadcasterObtained = false;
    });
    return events;
}

ApplicationEvents::Events& ApplicationEvents::Use() {
    Events& events = EventsState();
    if (!broadcasterObtained) {
        // Marked before the call, so later uses do not ask for the instance again until a static
        // reset.
        broadcasterObtained = true;
        // Hidden and never saved in an editor; a headless engine has neither to mark.
        ApplicationEventBroadcaster::Instance();
    }
    return events;
}

engine::Subscription ApplicationEvents::AddApplicationPaused(std::function<void(bool)> handler) {
    return Use().ApplicationPaused.Subscribe(std::move(handler));
}

void ApplicationEvents::ApplicationEventBroadcaster::OnApplicationPause(bool paused) {
    // Goes to EventsState rather than Use, so handling a notification never creates a broadcaster.
    auto& events = EventsState();
    if (events.ApplicationPaused.HasSubscribers()) events.ApplicationPaused.Raise(paused);
}

void ApplicationEvents::ApplicationEventBroadcaster::OnApplicationFocus(bool focused) {
    auto& events = EventsState();
    if (events.ApplicationFocused.HasSubscribers()) events.ApplicationFocused.Raise(focused);
}

void ApplicationEvents::ApplicationEventBroadcaster::OnApplicationQuit() {
    auto& events = EventsState();
    if (events.ApplicationQuit.HasSubscribers()) events.ApplicationQuit.Raise();
}

}  // namespace QEL
