#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class btCollisionShape;

namespace engine {

class Collider;
class GameObject;
class Mesh;
class PhysicsWorld;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards the one that receives the contact.
    Vector3 normal;
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback is told about the other side. The pointers are valid during
// the callback.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other's velocity minus this one's, at the first contact point.
    Vector3 relativeVelocity;
    // Total impulse the solver applied to resolve the contact this step.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

// A shape in the physics world. On an object (or below an object) with a Rigidbody it
// moves with that body; otherwise it is static. A trigger reports overlaps instead of
// colliding. Its layer and tag are its object's.
//
// Contacts are tracked per pair of colliders. Enter, stay and exit go to the behaviours
// on the collider's object and, when different, on its rigid body's object; like the
// engine always has, they reach disabled behaviours too. A pair exits when it separates
// and when either collider is disabled, deactivated or destroyed.
class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider() = default;
    // Rebuilds the physics shape after a geometry change.
    void ShapeChanged();

    void OnComponentAwake() override;
    void OnComponentEnabled() override;
    void OnComponentDisabled() override;
    void OnComponentDestroyed() override;
    bool IsEnabledSelf() const override { return enabled_; }

private:
    friend class PhysicsWorld;
    // The shape in the collider's local frame scaled by `scale`, or null for colliders
    // that are not shapes (wheels). `centre` receives the shape's local offset.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& centre) const = 0;
    virtual bool isWheel() const { return false; }

    bool enabled_ = true;
    bool isTrigger_ = false;
    bool registered_ = false;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }
    // Every edge must be finite and positive.
    void SetSize(Vector3 size);

private:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& centre) const override;
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    // A zero, negative or non-finite radius is a set-up error (throws).
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& centre) const override;
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included; never shorter than the diameter.
    float height() const { return height_; }
    void SetHeight(float height);
    // The axis: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int direction);

private:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& centre) const override;
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh collider. It is static only: on an object with a moving body it is
// left out of the body (with a logged error).
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    // Copies the geometry into the physics world; a mesh edited later needs another call.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

private:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& centre) const override;
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
