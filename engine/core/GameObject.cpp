/*
 * Creates and finds scene objects, attaches their components and keeps their active state and
 * scene handle consistent down the tree. The engine does the creating and supplies the scene order
 * that searches walk. Attaching a component or changing the active state ends in Lifecycle, which
 * runs the hooks, and the bookkeeping is finished before any hook can see the object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name, int sceneHandle, std::unique_ptr<Transform> transform)
    : sceneHandle_(sceneHandle) {
    Object::SetName(std::move(name));
    if (!transform) transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    // Marked as awakened from the start, so Lifecycle::Awaken never runs the Awake hook for a
    // transform.
    transform->awakened_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name), nullptr); }

GameObject& GameObject::Create(std::string name, std::unique_ptr<Transform> transform) {
    return Engine::Current().CreateObject(std::move(name), std::move(transform));
}

// Returns the first match in scene order, or null; objects inactive in the hierarchy are passed
// over.
GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* o : Engine::Current().ObjectsInSceneOrder())
        if (o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : Engine::Current().ObjectsInSceneOrder())
        if (o->activeInHierarchy() && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::Current().ObjectsInSceneOrder())
        if (o->activeInHierarchy() && o->tag_ == tag) out.push_back(o);
    return out;
}

bool GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // On refusal the component is still owned by the parameter and is freed on return, which is
    // why AddComponent must answer null and not its raw pointer.
    if (!alive() || destroyRequested_) {
        Debug::LogError("Can't add a component to '" + name() + "': the object has been destroyed");
        return false;
    }
    Engine& engine = Engine::Current();
    Component& ref = *component;
    ref.gameObject_ = this;
    components_.push_back(std::move(component));
    // Clears the remembered GetComponent answers, null ones included, before any hook runs;
    // otherwise an Awake looking up its own type could get an old null.
    ComponentsChanged();
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) engine.RegisterBehaviour(*b);
    engine.NotifyComponentAdded(ref);
    if (underConstruction_) {
        engine.pendingConstruction_.emplace_back(&ref);
    } else if (activeInHierarchy_) {
        Lifecycle::Awaken(ref);
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (!alive() || activeSelf_ == value) return;
    activeSelf_ = value;
    bool before = activeInHierarchy_;
    RecomputeActiveInHierarchy();
    // Hooks run only when the effective state changed. Under an inactive parent, SetActive(true)
    // sets activeSelf_ but activeInHierarchy_ stays false, so nothing is called.
    if (before != activeInHierarchy_) Lifecycle::HierarchyActiveChanged(*this, activeInHierarchy_);
}

void GameObject::RecomputeActiveInHierarchy() {
    Transform* parent = transform_->parent();
    // Reads the parent's stored flag, so a parent must be computed before its children. The whole
    // subtree is up to date before SetActive lets the first hook run.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (Transform* child : transform_->children()) child->gameObject().RecomputeActiveInHierarchy();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A layer must be between 0 and 31, not " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

void GameObject::SetSceneRecursive(int sceneHandle) {
    // Compared before the assignment below, as the version must move only when the scene really
    // differs.
    if (sceneHandle_ != sceneHandle) TreeChanged();
    sceneHandle_ = sceneHandle;
    for (Transform* child : transform_->children()) child->gameObject().SetSceneRecursive(sceneHandle);
}

}  // namespace engine
