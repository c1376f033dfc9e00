#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

// A template for objects: a builder that fills a fresh root object. Instantiating
// runs the builder with every hook held back until it returns; a prefab marked
// inactive (or one built under an inactive parent) gets its Awake and OnEnable only
// when it is first activated.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool active = true;
};

GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Object templates kept among the resources, by resource path. The registry is shared by
// every engine of the process (content registers its templates once); registering a path
// again replaces it.
void RegisterPrefabResource(const std::string& path, Prefab prefab);
// From now on the path holds no template (one found before stays usable): a build that
// lacks it.
void WithdrawPrefabResource(std::string_view path);
// The template at that path, or null.
const Prefab* FindPrefabResource(std::string_view path);

}  // namespace engine
