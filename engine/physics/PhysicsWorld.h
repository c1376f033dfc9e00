#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

// The engine's physics: one Bullet world per engine. Each fixed step, after the
// FixedUpdates, it takes moved transforms in, applies pending moves, drag and forces,
// runs the wheels, steps Bullet once by the fixed step, writes the bodies' poses back to
// their transforms and delivers trigger and collision callbacks.
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The current engine's world (created on first use).
    static PhysicsWorld& Get();

    void OnFixedStep(float dt) override;
    std::int64_t stepCount() const { return stepCount_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, const Rigidbody* ignore = nullptr);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    // Component bookkeeping (colliders and bodies call these from their hooks).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Kinematic or collision detection switched: the body re-enters the world.
    void BodyChanged(Rigidbody& body);
    // Teleported: the broadphase learns the new bounds at once.
    void BodyMoved(Rigidbody& body);

    struct Impl;

private:
    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    friend class Rigidbody;
    friend class WheelSolver;  // the wheel rays see the layers the wheel's layer collides with
    void Resolve();
    void RebuildBody(Rigidbody& body);
    void SyncTransforms();
    void SyncColliderObjects(bool ownedOnly);
    void SyncChildPoses(Rigidbody& body);
    void PrepareBody(Rigidbody& body, float dt);
    void SimulateWheels(Rigidbody& body, float dt);
    void FinishBody(Rigidbody& body);
    void DispatchContacts();
    int WheelLayerMask(int layer) const;

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = false;
    std::array<std::uint32_t, 32> layerCollides_{};
    std::int64_t stepCount_ = 0;
};

}  // namespace engine
