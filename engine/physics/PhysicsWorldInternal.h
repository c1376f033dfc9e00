#pragma once

// What the physics world's sources share: the record kept per collider, the pair state of
// contacts, and the world's Bullet objects. For the world's own sources only.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// How a collider is in the world: not yet (or no shape), as a shape of its body's compound,
// or as a collision object of its own (static, trigger or kinematic).
enum class RecordKind { None, Child, Object };

struct ColliderRecord {
    Collider* collider = nullptr;
    Rigidbody* owner = nullptr;
    RecordKind kind = RecordKind::None;
    bool trigger = false;
    bool wheel = false;
    bool needsBuild = true;
    Vector3 scale;
    Vector3 centre;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    // The transform's chain version and the hierarchy epoch at the last sync.
    std::uint64_t syncedVersion = ~std::uint64_t{0};
    std::uint64_t syncedHierarchy = ~std::uint64_t{0};
};

// The collider behind a collision object and a compound child index.
inline Collider* ResolveCollider(const btCollisionObject* o, int index) {
    if (!o) return nullptr;
    if (o->getUserIndex() == bullet::kBodyTag) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        if (!rb || rb->shapeCount() == 0) return nullptr;
        if (index >= 0 && index < rb->shapeCount()) return rb->ShapeCollider(index);
        return rb->shapeCount() == 1 ? rb->ShapeCollider(0) : nullptr;
    }
    if (o->getUserIndex() == bullet::kColliderTag) {
        auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
        return rec ? rec->collider : nullptr;
    }
    return nullptr;
}

// Asks the world's layer matrix before Bullet pairs two objects.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PairState {
    Handle<Collider> a, b;
    bool trigger = false;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderRecord>> records;
    std::unordered_map<const Collider*, ColliderRecord*> byCollider;
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> rebuild;
    bool dirty = false;
    std::uint64_t syncedEpoch = ~std::uint64_t{0};
    std::uint64_t hierarchyEpoch = ~std::uint64_t{0};
    std::map<std::pair<InstanceId, InstanceId>, PairState> pairs;

    Impl();
    ~Impl();
};

// Ends every tracked pair that involves one of `colliders`, telling both sides at once.
void ExitPairsOf(PhysicsWorld::Impl& impl, const std::vector<const Collider*>& colliders);

}  // namespace engine
