#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "game/ads/mediation/AdManagerCore.h"

namespace QEL::Ads {

// The ad API of a game: T is the game's own manager class. Its one instance lives on the
// object "AdManager", kept across scene loads, made on first use.
template <class T>
class AdManagerBase : public AdManagerCore {
public:
    // The manager, made on first use. None once it has been destroyed (the application is
    // shutting down): callers test it.
    static T* Instance() {
        Static& s = State();
        if (T* live = s.instance.Get()) return live;
        if (s.applicationIsQuitting) return nullptr;
        engine::GameObject& object = engine::GameObject::Create("AdManager");
        engine::DontDestroyOnLoad(&object);
        T* created = object.AddComponent<T>();
        s.instance = engine::Handle<T>(created);
        return created;
    }

    // The manager if one lives, without making one.
    static T* instance() { return State().instance.Get(); }

    // The events of this manager class (subscribe from any thread).
    static AdManagerEvents& Events() { return State().events; }
    static bool applicationIsQuitting() { return State().applicationIsQuitting; }

protected:
    AdManagerBase() : AdManagerCore(Events()) {}
    void OnDestroyInternal() override { State().applicationIsQuitting = true; }

private:
    struct Static {
        engine::Handle<T> instance;
        bool applicationIsQuitting = false;
        AdManagerEvents events;
    };
    static Static& State() {
        static Static s;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
            s.instance.Reset();
            s.applicationIsQuitting = false;
            s.events.Clear();
        });
        return s;
    }
};

}  // namespace QEL::Ads
