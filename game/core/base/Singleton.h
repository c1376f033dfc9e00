#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"

// The game's component singleton: the first instance the scenes create registers itself
// and survives scene loads; a later one removes its own component at once (its object and
// the object's other components stay). A destroyed instance counts as absent, so the next
// one created can register.
//
// A derived class that has its own creation hook runs the base's within it:
//   void Awake() override { if (!RegisterSingleton()) return; ... }
template <class T>
class Singleton : public engine::Behaviour {
public:
    // The registered instance, or null.
    static T* Instance() { return Slot().Get(); }
    static void SetInstance(T* instance) { Slot() = engine::Handle<T>(instance); }

    void Awake() override { RegisterSingleton(); }

protected:
    // False when another live instance is registered: this component has then been removed.
    bool RegisterSingleton() {
        T* current = Instance();
        if (current != nullptr && current != static_cast<T*>(this)) {
            engine::DestroyImmediate(this);
            return false;
        }
        SetInstance(static_cast<T*>(this));
        engine::DontDestroyOnLoad(&gameObject());
        return true;
    }

private:
    static engine::Handle<T>& Slot() {
        static engine::Handle<T> slot;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { slot.Reset(); });
        return slot;
    }
};
