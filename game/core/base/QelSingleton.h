#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "game/core/base/TypeName.h"

namespace QEL {

// Marks a singleton component as made from an object template among the resources:
//   static inline const QEL::TemplateAttribute Template{"Path/To/Template"};
struct TemplateAttribute {
    std::string_view ResourcesPath;
};

namespace detail {

template <class T>
concept HasTemplate = requires {
    { T::Template } -> std::convertible_to<const TemplateAttribute&>;
};

// Copies the object template at `path`, or answers null when there is no such template.
engine::GameObject* InstantiateTemplate(std::string_view path);

template <class T>
struct SingletonState {
    engine::Handle<T> instance;
    bool isAppQuitting = false;
};

// The one state of T's singleton, emptied with every engine. Shared by the singleton bases
// of the maker's libraries.
template <class T>
SingletonState<T>& SingletonStateOf() {
    static SingletonState<T> state;
    [[maybe_unused]] static const bool registered =
        engine::RegisterStaticReset([] { state = SingletonState<T>{}; });
    return state;
}

}  // namespace detail

// The find-or-create component singleton. The first access takes an existing component of
// type T in the loaded scenes, or makes one (from T's template when it names one, otherwise
// on a new object named after T). A later duplicate destroys its whole object at the end of
// the frame. Once the instance has been destroyed, none is handed out for the rest of the run.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() { return GetInstance(); }

    static T* GetInstance() {
        auto& s = SingletonStateOf();
        if (s.isAppQuitting) return nullptr;
        if (!s.instance) {
            if (T* found = engine::FindObjectOfType<T>())
                s.instance = found;
            else
                s.instance = CreateInstance();
        }
        return s.instance.Get();
    }

    // True once the instance has been destroyed.
    static bool isAppQuitting() { return SingletonStateOf().isAppQuitting; }

    // Creation hook.
    void Awake() override {
        auto& s = SingletonStateOf();
        T* self = static_cast<T*>(this);
        if (s.instance && s.instance.Get() != self) {
            engine::Destroy(&gameObject());
            return;
        }
        s.instance = self;
        engine::DontDestroyOnLoad(&gameObject());
    }

    // Destruction hook.
    void OnDestroy() override {
        auto& s = SingletonStateOf();
        if (s.instance.Raw() == static_cast<T*>(this)) {
            s.instance.Reset();
            s.isAppQuitting = true;
        }
    }

protected:
    static T* CreateInstance() {
        T* made = nullptr;
        if (TryInstantiateTemplate(made)) return made;
        engine::GameObject& object = engine::GameObject::Create(kordavin::PlainTypeName<T>());
        return object.AddComponent<T>();
    }

    static bool TryInstantiateTemplate(T*& obj) {
        obj = nullptr;
        if constexpr (detail::HasTemplate<T>) {
            const TemplateAttribute& attribute = T::Template;
            engine::GameObject* copy = detail::InstantiateTemplate(attribute.ResourcesPath);
            T* component = copy ? copy->GetComponent<T>() : nullptr;
            if (component == nullptr) {
                engine::Debug::Log("[Singleton] Template at path '" + std::string(attribute.ResourcesPath) +
                                   "' has no component of type " + kordavin::PlainTypeName<T>());
                // Without a template there is nothing to copy: the caller makes a plain instance.
                if (copy) engine::DestroyImmediate(copy);
                return false;
            }
            obj = component;
            return true;
        } else {
            return false;
        }
    }

private:
    static detail::SingletonState<T>& SingletonStateOf() { return detail::SingletonStateOf<T>(); }
};

}  // namespace QEL
