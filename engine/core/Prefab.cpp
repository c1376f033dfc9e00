#include "engine/core/Prefab.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    Engine::ConstructionScope scope(engine);
    GameObject& root = GameObject::Create(prefab.name + "(Clone)");
    if (!prefab.active) root.SetActive(false);
    if (parent) root.transform().SetParent(parent, false);
    if (prefab.build)
        CallGuarded([&] { return "prefab builder '" + prefab.name + "'"; }, [&] { prefab.build(root); });
    return root;
}

namespace {
struct PrefabRegistry {
    std::mutex mutex;
    // Node-based, so a template found stays where it is while others are registered.
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;
    // Templates taken off their paths, kept for whoever found them before.
    std::vector<std::unique_ptr<Prefab>> withdrawn;
};
PrefabRegistry& GetPrefabRegistry() {
    static PrefabRegistry registry;
    return registry;
}
}  // namespace

void RegisterPrefabResource(const std::string& path, Prefab prefab) {
    auto& r = GetPrefabRegistry();
    std::lock_guard lock(r.mutex);
    // Replaced in place, so a template someone already found is never freed under them.
    auto& slot = r.prefabs[path];
    if (slot)
        *slot = std::move(prefab);
    else
        slot = std::make_unique<Prefab>(std::move(prefab));
}

void WithdrawPrefabResource(std::string_view path) {
    auto& r = GetPrefabRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.prefabs.find(path);
    if (it == r.prefabs.end()) return;
    r.withdrawn.push_back(std::move(it->second));
    r.prefabs.erase(it);
}

const Prefab* FindPrefabResource(std::string_view path) {
    auto& r = GetPrefabRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.prefabs.find(path);
    return it == r.prefabs.end() ? nullptr : it->second.get();
}

}  // namespace engine
