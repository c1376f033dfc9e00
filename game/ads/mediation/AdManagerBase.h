#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"

// The ad API base: its instance is created as a persistent object on first use.
template <class T>
class AdManagerBase {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (T* live = slot.Get()) return *live;
        engine::GameObject& object = engine::GameObject::Create(TypeName());
        engine::DontDestroyOnLoad(&object);
        T* created = object.AddComponent<T>();
        slot = engine::Handle<T>(created);
        return *created;
    }
    static T* instance() { return Slot().Get(); }

private:
    static const char* TypeName() { return "MyAdManager"; }
    static engine::Handle<T>& Slot() {
        static engine::Handle<T> slot;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { slot.Reset(); });
        return slot;
    }
};
