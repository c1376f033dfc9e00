/*
 * Runs the component hooks when objects wake, change active state or are destroyed, and takes
 * destroyed objects out of the engine. Hooks are arbitrary code that may destroy or add things, so
 * tree walks go over handles collected beforehand and look each one up again before use.
 * Destruction runs the hooks first, then unlinks and unregisters, and finally moves ownership to
 * the engine's graveyard instead of freeing in place.
 */
#include "engine/core/Lifecycle.h"

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {

template <class F>
void SafeHook(const char* hook, const Component& c, F&& f) {
    CallGuarded([&] { return std::string(hook) + " of '" + c.gameObject().name() + "'"; }, f);
}

// Parents come before their children, which fixes the order in which hooks run across a tree.
void CollectTree(GameObject& root, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(&root);
    for (Transform* child : root.transform().children()) CollectTree(child->gameObject(), out);
}

// A copy, because a hook that adds or removes a component changes the vector behind components().
// Components added meanwhile are not in it.
std::vector<Handle<Component>> ComponentHandles(const GameObject& o) {
    std::vector<Handle<Component>> out;
    out.reserve(o.components().size());
    for (const auto& c : o.components()) out.emplace_back(c.get());
    return out;
}

void StopRoutinesAndInvokes(Component& c, bool cancelInvokes) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (auto* e = Engine::TryCurrent()) {
            e->routineScheduler().StopAllOf(*b);
            if (cancelInvokes) e->routineScheduler().CancelInvoke(*b, std::nullopt);
        }
    }
}

}  // namespace

void Lifecycle::Awaken(Component& c) {
    if (!c.alive()) return;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy_ || o.underConstruction_) return;
    if (!c.awakened_) {
        // Set before the hook, so neither a nested call to Awaken nor an Awake that threw leads to
        // a second Awake.
        c.awakened_ = true;
        SafeHook("Awake", c, [&] { c.OnComponentAwake(); });
    }
    SafeHook("OnEnable", c, [&] { c.RefreshEnabledState(); });
}

void Lifecycle::HierarchyActiveChanged(GameObject& root, bool nowActive) {
    std::vector<Handle<GameObject>> tree;
    CollectTree(root, tree);
    for (auto& h : tree) {
        GameObject* o = h.Get();
        if (!o) continue;
        for (auto& ch : ComponentHandles(*o)) {
            Component* c = ch.Get();
            if (!c) continue;
            if (nowActive) {
                // Awaken checks each object's own flag, so a child switched off by itself stays
                // asleep when its parent is activated.
                Awaken(*c);
            } else {
                SafeHook("OnDisable", *c, [&] { c->RefreshEnabledState(); });
                // Deactivation stops routines but leaves pending invokes in place; only
                // destruction cancels them too.
                StopRoutinesAndInvokes(*c, false);
            }
        }
    }
}

void Lifecycle::DestroyObjectNow(GameObject& object) {
    if (!object.alive()) return;
    Engine& engine = Engine::Current();
    std::vector<Handle<GameObject>> tree;
    CollectTree(object, tree);
    // Marks the whole tree before the first hook, so AttachComponent refuses new components on any
    // of these objects while they are being torn down.
    for (auto& h : tree) h->destroyRequested_ = true;

    // Each stage covers the whole tree before the next begins. For a parent and child, both get
    // OnDisable, then both lose their routines and invokes, then both get OnDestroy.
    for (auto& h : tree) {
        if (!h) continue;
        for (auto& ch : ComponentHandles(*h)) {
            Component* c = ch.Get();
            if (c && c->enabledNow_) {
                // Cleared first, so a nested destruction started by the hook does not call
                // OnDisable again.
                c->enabledNow_ = false;
                SafeHook("OnDisable", *c, [&] { c->OnComponentDisabled(); });
            }
        }
    }
    for (auto& h : tree) {
        if (!h) continue;
        for (auto& ch : ComponentHandles(*h))
            if (Component* c = ch.Get()) StopRoutinesAndInvokes(*c, true);
    }
    for (auto& h : tree) {
        if (!h) continue;
        for (auto& ch : ComponentHandles(*h)) {
            Component* c = ch.Get();
            // A component that never woke, such as one on an object that was never active, gets no
            // OnDestroy.
            if (c && c->awakened_) SafeHook("OnDestroy", *c, [&] { c->OnComponentDestroyed(); });
        }
    }

    // Only the root is cut from its parent; links inside the destroyed tree stay as they are.
    if (Transform* parent = object.transform().parent_) {
        std::erase(parent->children_, &object.transform());
        object.transform().parent_ = nullptr;
    }
    GameObject::TreeChanged();
    for (auto& h : tree) {
        GameObject* o = h.Raw();
        // A hook may already have destroyed part of the tree through a nested call.
        if (!o->alive()) continue;
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) engine.UnregisterBehaviour(*b);
            c->MarkDestroyed();
        }
        o->ComponentsChanged();
        o->MarkDestroyed();
        auto it = engine.objects_.find(o->GetInstanceID());
        if (it != engine.objects_.end()) {
            // The map entry gives up ownership before it is erased, so the erase does not free the
            // object while callers up the stack may still be using it.
            engine.graveyard_.push_back(std::move(it->second));
            engine.objects_.erase(it);
        }
    }
}

void Lifecycle::DestroyComponentNow(Component& component) {
    if (!component.alive()) return;
    GameObject& o = component.gameObject();
    // Every object keeps its transform for life, since transform() dereferences the pointer
    // unchecked.
    if (&component == &o.transform()) {
        Debug::LogError("Can't destroy the Transform of '" + o.name() + "'; destroy the object instead");
        return;
    }
    Engine& engine = Engine::Current();
    if (component.enabledNow_) {
        component.enabledNow_ = false;
        SafeHook("OnDisable", component, [&] { component.OnComponentDisabled(); });
    }
    StopRoutinesAndInvokes(component, true);
    if (component.awakened_) SafeHook("OnDestroy", component, [&] { component.OnComponentDestroyed(); });
    if (auto* b = dynamic_cast<Behaviour*>(&component)) engine.UnregisterBehaviour(*b);
    component.MarkDestroyed();
    auto& list = o.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            engine.graveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    o.ComponentsChanged();
    // The reference is still valid here because the graveyard now owns the component. Listeners
    // are told after it has left the list and the remembered lookups are cleared.
    engine.NotifyComponentRemoved(component);
}

}  // namespace engine
