/*
 * Finds a prefab by resource path and instantiates it, keeping the prefab header out of the
 * singleton templates.
 */
#include "game/core/base/QelSingleton.h"

#include "engine/core/Prefab.h"

namespace QEL::detail {

engine::GameObject* InstantiateTemplate(std::string_view path) {
    const engine::Prefab* prefab = engine::FindPrefabResource(path);
    return prefab ? &engine::Instantiate(*prefab) : nullptr;
}

}  // namespace QEL::detail
