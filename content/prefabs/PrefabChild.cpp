/*
 * Makes the named child objects from which the bike and its rider are assembled.
 */
#include "content/prefabs/PrefabChild.h"

#include "content/prefabs/RideLayers.h"
#include "engine/core/GameObject.h"

namespace content {

engine::Transform& Child(engine::Transform& parent, const char* name, engine::Vector3 local) {
    engine::GameObject& o = engine::GameObject::Create(name);
    // False keeps the local pose, not the world pose.
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(local);
    o.SetLayer(layers::Bike);
    return o.transform();
}

}  // namespace content
