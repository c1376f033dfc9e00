#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/base/QelSingleton.h"
#include "game/core/base/TypeName.h"

namespace QEL::GoogleDriveAccess {

// The sheet tool's component singleton. The first use takes the T component of an object
// named "." + T's name, or makes that object with a T on it and runs its Init(). It keeps the
// state shape of QEL::Singleton, but unlike it never removes a second copy. Once a T has been
// destroyed, Instance() hands out none for the rest of the run: callers test for it.
template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        auto& s = State();
        if (!s.instance && !s.isAppQuitting) Create();
        return s.isAppQuitting ? nullptr : s.instance.Get();
    }
    static bool HasInstance() { return static_cast<bool>(State().instance); }

    static void Create() {
        auto& s = State();
        if (s.instance) return;
        if (engine::GameObject* found = engine::GameObject::Find(GetObjectName())) {
            if (T* existing = found->GetComponent<T>()) {
                s.instance = existing;
                return;
            }
        }
        engine::GameObject& object = engine::GameObject::Create(GetObjectName());
        engine::DontDestroyOnLoad(&object);
        T* made = object.AddComponent<T>();
        s.instance = made;
        made->Init();
    }

    // Moves the instance's object under `parent`, when there is an instance.
    static void SetParent(engine::Transform& parent) {
        if (T* instance = State().instance.Get()) instance->transform().SetParent(&parent, false);
    }

    static std::string GetName() { return kordavin::PlainTypeName<T>(); }
    static std::string GetObjectName() { return "." + GetName(); }

    // Set-up when the singleton makes its instance.
    virtual void Init() {}

    void OnDestroy() override { OnDestroyInternal(); }

protected:
    virtual void OnDestroyInternal() { State().isAppQuitting = true; }

private:
    static QEL::detail::SingletonState<T>& State() { return QEL::detail::SingletonStateOf<T>(); }
};

}  // namespace QEL::GoogleDriveAccess
