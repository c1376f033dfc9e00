/*
 * Places a prefab by wrapping its builder in one that sets the pose last, overriding any pose the
 * builder gave the root.
 */
#include "engine/core/PrefabPose.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    Prefab placed = prefab;
    placed.build = [&prefab, position, rotation](GameObject& root) {
        if (prefab.build) prefab.build(root);
        root.transform().SetPositionAndRotation(position, rotation);
    };
    return Instantiate(placed, parent);
}

}  // namespace engine
