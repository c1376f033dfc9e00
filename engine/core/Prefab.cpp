#include "engine/core/Prefab.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    Engine::ConstructionScope scope(engine);
    GameObject& root = GameObject::Create(prefab.name + "(Clone)");
    if (!prefab.active) root.SetActive(false);
    if (parent) root.transform().SetParent(parent, false);
    if (prefab.build) {
        try {
            prefab.build(root);
        } catch (const std::exception& e) {
            Debug::LogError("Exception while building prefab '" + prefab.name + "': " + e.what());
        }
    }
    return root;
}

}  // namespace engine
