#pragma once

namespace engine {

class Component;
class GameObject;

// The lifecycle rules shared by objects, components and the engine.
class Lifecycle {
public:
    // Runs Awake if it has not run, then OnEnable if the component is active and enabled.
    static void Awaken(Component& c);
    // After an object's active-in-hierarchy state changed: hooks for it and its subtree.
    static void HierarchyActiveChanged(GameObject& root, bool nowActive);
    static void DestroyObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
};

}  // namespace engine
