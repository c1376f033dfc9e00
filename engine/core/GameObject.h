#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Objects are owned by the engine; refer to them with pointers inside a frame and with
// Handle<GameObject> across frames.
class GameObject final : public Object {
public:
    // Creates an active object at the root of the scene being built or, outside a
    // scene build, of the active scene.
    static GameObject& Create(std::string name = "GameObject");
    // The same with a transform of a derived kind (UI objects use a RectTransform).
    static GameObject& Create(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform& transform() const { return *transform_; }

    // Adds a component. On an object active in the hierarchy its Awake and OnEnable run
    // inside this call (or, while a scene or prefab is being built, once the build ends).
    // Returns null, with a logged error, on a destroyed object.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if (!AttachComponent(std::move(component))) return nullptr;
        return raw;
    }

    // Remembers each answer until the object's components change: the frame asks the same
    // object for the same types again and again, and a search casts every component.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const FoundComponent& known : foundComponents_)
            if (known.type == type) return static_cast<T*>(known.component);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) {
                found = t;
                break;
            }
        foundComponents_.push_back({type, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Scene scene() const { return Scene(sceneHandle_); }

    // Visits this object and its descendants depth first; the visitor returns false to stop.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_->children())
            if (!child->gameObject().VisitTree(includeInactive, visit)) return false;
        return true;
    }

    ~GameObject() override;

    // Engine use: moves this object and its descendants to another scene.
    void SetSceneRecursive(int sceneHandle);

    // Changes whenever an object is made or destroyed, changes parent, sibling place or
    // scene: what the scene order of the objects is made of.
    static std::uint64_t treeVersion() { return treeVersion_; }
    static void TreeChanged() { ++treeVersion_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Lifecycle;
    friend class Component;
    GameObject(std::string name, int sceneHandle, std::unique_ptr<Transform> transform);

    bool AttachComponent(std::unique_ptr<Component> component);
    void RecomputeActiveInHierarchy();

    // Engine use: forgets the remembered answers of GetComponent, whenever a component is
    // added, removed or destroyed.
    void ComponentsChanged() { foundComponents_.clear(); }

    struct FoundComponent {
        const std::type_info* type;
        void* component;  // the T* that GetComponent<T> answered, or none
    };

    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<FoundComponent> foundComponents_;
    static inline std::uint64_t treeVersion_ = 0;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool underConstruction_ = false;
    bool destroyRequested_ = false;
    int sceneHandle_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
