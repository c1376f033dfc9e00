#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::FromBt;
using bullet::SameBits;
using bullet::ToBt;

namespace {

// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.005f;
// Rays never reach further than this.
constexpr float kMaxRayDistance = 1.0e6f;

enum class RecordKind { None, Child, Object };

}  // namespace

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

namespace {

struct Side {
    bool valid = false;
    Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
    int layer = 0;
};

Side Describe(const btCollisionObject* o) {
    Side s;
    if (!o) return s;
    if (o->getUserIndex() == bullet::kBodyTag) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        if (!rb || rb->shapeCount() == 0 || !rb->detectCollisions()) return s;
        s.valid = true;
        s.body = rb;
        s.dynamic = !rb->isKinematic();
        s.layer = rb->gameObject().layer();
    } else if (o->getUserIndex() == bullet::kColliderTag) {
        auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
        if (!rec) return s;
        s.valid = true;
        s.body = rec->owner;
        s.dynamic = rec->owner && !rec->owner->isKinematic();
        s.trigger = rec->trigger;
        s.layer = rec->collider->gameObject().layer();
    }
    return s;
}

// The collider behind a collision object and a compound child index.
Collider* ResolveCollider(const btCollisionObject* o, int index) {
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

struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Side b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a.valid || !b.valid) return false;
        if (!a.body && !b.body) return false;
        if (a.body && a.body == b.body) return false;
        // Solid contacts need a moving body; triggers need any body.
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
        return world->LayersCollide(a.layer, b.layer);
    }
};

struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = false;
    const btCollisionObject* ignore = nullptr;

    bool AcceptsObject(const btCollisionObject* o) const {
        if (!o || o == ignore) return false;
        if (o->getUserIndex() == bullet::kBodyTag) {
            auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
            return rb && rb->shapeCount() > 0;
        }
        if (o->getUserIndex() == bullet::kColliderTag) {
            auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
            if (!rec) return false;
            if (rec->trigger && !hitTriggers) return false;
            if (ignore && rec->owner && rec->owner->bulletBody() == ignore) return false;
            return LayerMask(layerMask).Contains(rec->collider->gameObject().layer());
        }
        return false;
    }
    bool AcceptsCollider(const Collider* c) const {
        return c && LayerMask(layerMask).Contains(c->gameObject().layer());
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length = 0.0f;
    bool collectAll = false;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit best;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(o, index);
        bool isBody = o->getUserIndex() == bullet::kBodyTag;
        if (!c || (isBody && !filter.AcceptsCollider(c))) return m_closestHitFraction;
        // A ray that starts inside a shape does not report it.
        if (r.m_hitFraction <= 1e-7f) return m_closestHitFraction;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(n).normalized();
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        hit.triangleIndex = isBody ? -1 : index;
        if (collectAll) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction || !found) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = o;
            best = hit;
            found = true;
        }
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = firstIsProbe ? index1 : index0;
        Collider* c = ResolveCollider(other, index);
        if (!c) return 0;
        if (other->getUserIndex() == bullet::kBodyTag && !filter.AcceptsCollider(c)) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

struct PairState {
    Handle<Collider> a, b;
    bool trigger = false;
};

struct PairContact {
    PairState state;
    std::vector<ContactPoint> contacts;  // from a's side
    Vector3 impulse;
};

enum class ContactEvent { Enter, Stay, Exit };

void SafeDeliver(const char* hook, Behaviour& b, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + hook + " of '" + b.gameObject().name() +
                        "': " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + hook + " of '" + b.gameObject().name() + "'");
    }
}

// Behaviours on the collider's object and, when different, on its body's object.
std::vector<Handle<Behaviour>> Receivers(Collider& c) {
    std::vector<Handle<Behaviour>> out;
    auto collect = [&out](GameObject& o) {
        if (!o.alive() || !o.activeInHierarchy()) return;
        for (Behaviour* b : o.GetComponents<Behaviour>()) out.emplace_back(b);
    };
    collect(c.gameObject());
    Rigidbody* rb = c.attachedRigidbody();
    if (rb && &rb->gameObject() != &c.gameObject()) collect(rb->gameObject());
    return out;
}

}  // namespace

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

    Impl() {
        world.setGravity(btVector3(0, 0, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.getSolverInfo().m_numIterations = 10;
    }
    ~Impl() {
        for (auto& rec : records)
            if (rec->object) world.removeCollisionObject(rec->object.get());
        for (Rigidbody* rb : bodies)
            if (rb->body_) world.removeRigidBody(rb->body_.get());
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineSystem(engine), impl_(std::make_unique<Impl>()) {
    impl_->filter.world = this;
    layerCollides_.fill(~std::uint32_t{0});
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world forget it.
    for (auto& rec : impl_->records) {
        rec->collider->registered_ = false;
        rec->collider->world_ = nullptr;
    }
    for (Rigidbody* rb : impl_->bodies) {
        if (rb->body_) impl_->world.removeRigidBody(rb->body_.get());
        rb->body_.reset();
        rb->compound_.reset();
        rb->world_ = nullptr;
    }
    impl_->bodies.clear();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!gravity.IsFinite()) {
        Debug::LogError("Refused a non-finite gravity");
        return;
    }
    gravity_ = gravity;
    for (Rigidbody* rb : impl_->bodies) rb->ApplyMassProperties();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("Layers are 0..31");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            layerCollides_[static_cast<std::size_t>(x)] &= ~(1u << y);
        else
            layerCollides_[static_cast<std::size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Pairs already found keep their cached verdict; drop them so the broadphase asks again.
    for (auto& rec : impl_->records)
        if (rec->object && rec->object->getBroadphaseHandle())
            impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                rec->object->getBroadphaseHandle(), &impl_->dispatcher);
    for (Rigidbody* rb : impl_->bodies)
        if (rb->body_ && rb->body_->getBroadphaseHandle())
            impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb->body_->getBroadphaseHandle(),
                                                                             &impl_->dispatcher);
}

int PhysicsWorld::WheelLayerMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(layerCollides_[static_cast<std::size_t>(layer)]);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerCollides_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

// ---- bookkeeping -------------------------------------------------------------------------

namespace {

// A collider's shape frame in its body's frame, composed from the local poses in between
// (so an unchanged chain gives bit-identical results however the body moves).
void RelativePose(const Transform& collider, const Transform& body, Vector3 centre, Vector3& position,
                  Quaternion& rotation) {
    Vector3 p = centre;
    Quaternion q = Quaternion::identity();
    const Transform* t = &collider;
    for (; t && t != &body; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        q = t->localRotation() * q;
    }
    if (!t) {  // not below the body (cannot happen for a child shape); fall back to world space
        Quaternion inv = Quaternion::Inverse(body.rotation());
        position = inv * (collider.TransformPoint(centre) - body.position());
        rotation = Quaternion::Normalize(inv * collider.rotation());
        return;
    }
    position = Vector3::Scale(body.lossyScale(), p);
    rotation = Quaternion::Normalize(q);
}

Rigidbody* FindOwner(const Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->bulletBody()) return rb;
    return nullptr;
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.registered_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->wheel = collider.isWheel();
    impl_->byCollider[&collider] = rec.get();
    impl_->records.push_back(std::move(rec));
    collider.registered_ = true;
    collider.world_ = this;
    impl_->dirty = true;
}

namespace {

void DeliverPairEvent(ContactEvent ev, const PairState& pair, const PairContact* contact) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    auto deliver = [&](Collider& self, Collider& other, bool selfIsA) {
        auto receivers = Receivers(self);
        if (pair.trigger) {
            for (auto& h : receivers) {
                Behaviour* r = h.Get();
                if (!r || !IsAlive(&other)) continue;
                switch (ev) {
                    case ContactEvent::Enter:
                        SafeDeliver("OnTriggerEnter", *r, [&] { r->OnTriggerEnter(other); });
                        break;
                    case ContactEvent::Stay:
                        SafeDeliver("OnTriggerStay", *r, [&] { r->OnTriggerStay(other); });
                        break;
                    case ContactEvent::Exit:
                        SafeDeliver("OnTriggerExit", *r, [&] { r->OnTriggerExit(other); });
                        break;
                }
            }
            return;
        }
        Collision col;
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.gameObject = &other.gameObject();
        col.transform = &other.transform();
        if (contact) {
            for (const ContactPoint& cp : contact->contacts) {
                ContactPoint p = cp;
                if (!selfIsA) p.normal = -p.normal;
                p.thisCollider = &self;
                p.otherCollider = &other;
                col.contacts.push_back(p);
            }
            col.impulse = contact->impulse;
            if (!col.contacts.empty()) {
                // As the bodies moved into the contact, before the solver separated them.
                Vector3 at = col.contacts.front().point;
                auto before = [&at](const Rigidbody* rb) {
                    if (!rb) return Vector3::zero();
                    return rb->PointVelocityAtStepStart(at);
                };
                col.relativeVelocity = before(col.rigidbody) - before(self.attachedRigidbody());
            }
        }
        for (auto& h : receivers) {
            Behaviour* r = h.Get();
            if (!r) continue;
            switch (ev) {
                case ContactEvent::Enter:
                    SafeDeliver("OnCollisionEnter", *r, [&] { r->OnCollisionEnter(col); });
                    break;
                case ContactEvent::Stay:
                    SafeDeliver("OnCollisionStay", *r, [&] { r->OnCollisionStay(col); });
                    break;
                case ContactEvent::Exit:
                    SafeDeliver("OnCollisionExit", *r, [&] { r->OnCollisionExit(col); });
                    break;
            }
        }
    };
    deliver(*a, *b, true);
    if (IsAlive(a) && IsAlive(b)) deliver(*b, *a, false);
}

}  // namespace

// Ends every tracked pair that involves one of `colliders`, telling both sides at once.
static void ExitPairsOf(PhysicsWorld::Impl& impl, const std::vector<const Collider*>& colliders) {
    std::vector<PairState> ended;
    for (auto it = impl.pairs.begin(); it != impl.pairs.end();) {
        const Collider* a = it->second.a.Raw();
        const Collider* b = it->second.b.Raw();
        bool involved = std::find(colliders.begin(), colliders.end(), a) != colliders.end() ||
                        std::find(colliders.begin(), colliders.end(), b) != colliders.end();
        if (involved) {
            ended.push_back(it->second);
            it = impl.pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (const PairState& p : ended) DeliverPairEvent(ContactEvent::Exit, p, nullptr);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    auto found = impl_->byCollider.find(&collider);
    if (found == impl_->byCollider.end()) return;
    ColliderRecord* rec = found->second;
    impl_->byCollider.erase(found);
    Rigidbody* owner = rec->kind == RecordKind::Child ? rec->owner : nullptr;
    if (rec->object) impl_->world.removeCollisionObject(rec->object.get());
    // Take the shape out of its body before the shape goes away.
    auto it =
        std::find_if(impl_->records.begin(), impl_->records.end(), [&](auto& r) { return r.get() == rec; });
    std::unique_ptr<ColliderRecord> doomed = std::move(*it);
    impl_->records.erase(it);
    if (owner && owner->body_) RebuildBody(*owner);
    doomed.reset();
    impl_->dirty = true;
    ExitPairsOf(*impl_, {&collider});
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    auto found = impl_->byCollider.find(&collider);
    if (found == impl_->byCollider.end()) return;
    found->second->needsBuild = true;
    impl_->dirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.body_) return;
    rb.world_ = this;
    rb.compound_ = std::make_unique<btCompoundShape>(false);
    rb.placeholder_ = std::make_unique<btSphereShape>(0.05f);
    rb.compound_->addChildShape(btTransform::getIdentity(), rb.placeholder_.get());
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get(), btVector3(1, 1, 1));
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    rb.body_ = std::make_unique<btRigidBody>(info);
    rb.body_->setUserPointer(&rb);
    rb.body_->setUserIndex(bullet::kBodyTag);
    rb.body_->setActivationState(DISABLE_DEACTIVATION);
    rb.body_->setSleepingThresholds(0, 0);
    // Gravity is set per body; gyroscopic terms stay off (they fight frozen axes).
    rb.body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    Vector3 p = rb.transform().position();
    Quaternion q = rb.transform().rotation();
    btTransform t = bullet::Pose(p + q * rb.centerOfMass_, q);
    rb.body_->setCenterOfMassTransform(t);
    rb.body_->setInterpolationWorldTransform(t);
    rb.body_->setLinearVelocity(ToBt(rb.velocity_));
    rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = q;
    rb.ApplyMassProperties();
    impl_->world.addRigidBody(rb.body_.get(), -1, -1);
    impl_->bodies.push_back(&rb);
    impl_->rebuild.push_back(&rb);
    impl_->dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb.body_) return;
    std::vector<const Collider*> involved;
    for (auto& rec : impl_->records) {
        if (rec->owner != &rb) continue;
        involved.push_back(rec->collider);
        if (rec->object) impl_->world.removeCollisionObject(rec->object.get());
        rec->object.reset();
        rec->kind = RecordKind::None;
        rec->owner = nullptr;
        rec->needsBuild = true;
    }
    rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
    rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
    impl_->world.removeRigidBody(rb.body_.get());
    rb.body_.reset();
    rb.compound_.reset();
    rb.placeholder_.reset();
    rb.children_.clear();
    rb.wheels_.clear();
    std::erase(impl_->bodies, &rb);
    std::erase(impl_->rebuild, &rb);
    impl_->dirty = true;
    ExitPairsOf(*impl_, involved);
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.body_) return;
    impl_->world.removeRigidBody(rb.body_.get());
    rb.ApplyMassProperties();
    impl_->world.addRigidBody(rb.body_.get(), -1, -1);
}

void PhysicsWorld::BodyMoved(Rigidbody& rb) {
    if (rb.body_ && rb.body_->getBroadphaseHandle()) impl_->world.updateSingleAabb(rb.body_.get());
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    if (!rb.body_) return;
    impl_->world.removeRigidBody(rb.body_.get());
    auto compound = std::make_unique<btCompoundShape>(false);
    rb.children_.clear();
    for (auto& rec : impl_->records) {
        if (rec->kind != RecordKind::Child || rec->owner != &rb || !rec->shape) continue;
        Vector3 lp;
        Quaternion lr;
        RelativePose(rec->collider->transform(), rb.transform(), rec->centre, lp, lr);
        rb.children_.push_back({rec->collider, lp, lr});
        compound->addChildShape(bullet::Pose(lp - rb.centerOfMass_, lr), rec->shape.get());
    }
    if (rb.children_.empty()) compound->addChildShape(btTransform::getIdentity(), rb.placeholder_.get());
    rb.body_->setCollisionShape(compound.get());
    rb.compound_ = std::move(compound);
    if (!rb.centerOfMassSet_ && !rb.children_.empty()) {
        rb.ResetCenterOfMass();
    } else {
        rb.ApplyCenterOfMassOffsets();
    }
    rb.ApplyMassProperties();
    impl_->world.addRigidBody(rb.body_.get(), -1, -1);
}

void PhysicsWorld::Resolve() {
    // A re-parented collider may have changed body.
    if (Transform::hierarchyEpoch() != impl_->hierarchyEpoch) {
        impl_->hierarchyEpoch = Transform::hierarchyEpoch();
        impl_->dirty = true;
    }
    if (!impl_->dirty) return;
    impl_->dirty = false;
    std::vector<Rigidbody*> dirtyBodies = std::move(impl_->rebuild);
    impl_->rebuild.clear();
    auto markBody = [&](Rigidbody* rb) {
        if (rb && std::find(dirtyBodies.begin(), dirtyBodies.end(), rb) == dirtyBodies.end())
            dirtyBodies.push_back(rb);
    };
    for (auto& recPtr : impl_->records) {
        ColliderRecord& rec = *recPtr;
        Collider& c = *rec.collider;
        Rigidbody* owner = FindOwner(c);
        if (rec.wheel) {
            rec.owner = owner;
            continue;
        }
        bool trigger = c.isTrigger();
        Vector3 scale = c.transform().lossyScale();
        if (!rec.needsBuild && rec.owner == owner && rec.trigger == trigger && SameBits(scale, rec.scale))
            continue;
        if (rec.object) impl_->world.removeCollisionObject(rec.object.get());
        rec.object.reset();
        if (rec.kind == RecordKind::Child) markBody(rec.owner);
        rec.kind = RecordKind::None;
        rec.shape = c.CreateShape(scale, rec.centre);
        rec.scale = scale;
        rec.trigger = trigger;
        rec.owner = owner;
        rec.needsBuild = false;
        if (!rec.shape) continue;
        bool isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
        if (owner && !trigger && isMesh && !owner->isKinematic()) {
            Debug::LogError("Mesh collider '" + c.gameObject().name() +
                            "' is static only; it is left out of its moving body");
            rec.shape.reset();
            continue;
        }
        if (owner && !trigger) {
            rec.kind = RecordKind::Child;
            markBody(owner);
            continue;
        }
        rec.kind = RecordKind::Object;
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.object->setActivationState(DISABLE_DEACTIVATION);
        rec.object->setUserPointer(&rec);
        rec.object->setUserIndex(bullet::kColliderTag);
        rec.syncedPosition = c.transform().TransformPoint(rec.centre);
        rec.syncedRotation = c.transform().rotation();
        rec.object->setWorldTransform(bullet::Pose(rec.syncedPosition, rec.syncedRotation));
        impl_->world.addCollisionObject(rec.object.get(), -1, -1);
    }
    for (Rigidbody* rb : dirtyBodies) RebuildBody(*rb);
    for (Rigidbody* rb : impl_->bodies) rb->wheels_.clear();
    for (auto& rec : impl_->records)
        if (rec->wheel && rec->owner)
            rec->owner->wheels_.push_back(static_cast<WheelCollider*>(rec->collider));
}

void PhysicsWorld::SyncTransforms() {
    Resolve();
    std::uint64_t epoch = Transform::poseEpoch();
    if (epoch == impl_->syncedEpoch) return;
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->body_) continue;
        const Transform& t = rb->transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        SyncChildPoses(*rb);
        if (SameBits(p, rb->syncedPosition_) && SameBits(q, rb->syncedRotation_)) continue;
        // Someone moved the object: the body goes there (a teleport, velocities kept).
        btTransform bt = bullet::Pose(p + q * rb->centerOfMass_, q);
        rb->body_->setCenterOfMassTransform(bt);
        rb->body_->setInterpolationWorldTransform(bt);
        impl_->world.updateSingleAabb(rb->body_.get());
        rb->syncedPosition_ = p;
        rb->syncedRotation_ = q;
    }
    SyncColliderObjects(false);
    impl_->syncedEpoch = epoch;
}

// Colliders moved inside their body (an animated part) move the body's shapes with them.
void PhysicsWorld::SyncChildPoses(Rigidbody& rb) {
    if (rb.children_.empty()) return;
    bool changed = false;
    for (std::size_t i = 0; i < rb.children_.size(); ++i) {
        Rigidbody::Child& child = rb.children_[i];
        auto found = impl_->byCollider.find(child.collider);
        if (found == impl_->byCollider.end()) continue;
        Vector3 lp;
        Quaternion lr;
        RelativePose(child.collider->transform(), rb.transform(), found->second->centre, lp, lr);
        if (SameBits(lp, child.localPosition) && SameBits(lr, child.localRotation)) continue;
        child.localPosition = lp;
        child.localRotation = lr;
        rb.compound_->updateChildTransform(static_cast<int>(i), bullet::Pose(lp - rb.centerOfMass_, lr),
                                           false);
        changed = true;
    }
    if (changed) {
        rb.compound_->recalculateLocalAabb();
        impl_->world.updateSingleAabb(rb.body_.get());
    }
}

void PhysicsWorld::SyncColliderObjects(bool ownedOnly) {
    for (auto& recPtr : impl_->records) {
        ColliderRecord& rec = *recPtr;
        if (rec.kind != RecordKind::Object || (ownedOnly && !rec.owner)) continue;
        const Transform& t = rec.collider->transform();
        std::uint64_t version = t.chainVersion();
        if (version == rec.syncedVersion && Transform::hierarchyEpoch() == rec.syncedHierarchy) continue;
        rec.syncedVersion = version;
        rec.syncedHierarchy = Transform::hierarchyEpoch();
        Vector3 scale = t.lossyScale();
        if (!SameBits(scale, rec.scale)) {
            rec.needsBuild = true;
            impl_->dirty = true;
            continue;
        }
        Vector3 p = t.TransformPoint(rec.centre);
        Quaternion q = t.rotation();
        if (SameBits(p, rec.syncedPosition) && SameBits(q, rec.syncedRotation)) continue;
        rec.syncedPosition = p;
        rec.syncedRotation = q;
        rec.object->setWorldTransform(bullet::Pose(p, q));
        rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
        impl_->world.updateSingleAabb(rec.object.get());
    }
    if (impl_->dirty) Resolve();
}

// ---- the step ----------------------------------------------------------------------------

namespace {

Vector3 MaskFrozen(const Rigidbody& rb, Vector3 w) {
    int c = rb.constraints();
    if ((c & FreezeRotation) == 0) return w;
    Quaternion q = rb.rotation();
    Vector3 local = Quaternion::Inverse(q) * w;
    if (c & FreezeRotationX) local.x = 0;
    if (c & FreezeRotationY) local.y = 0;
    if (c & FreezeRotationZ) local.z = 0;
    return q * local;
}

}  // namespace

void PhysicsWorld::PrepareBody(Rigidbody& rb, float dt) {
    btRigidBody& body = *rb.body_;
    Rigidbody::Pending pending = rb.pending_;
    rb.pending_ = {};
    if (rb.isKinematic()) {
        if (pending.movePosition || pending.moveRotation) {
            // Sweeps to the target: Bullet derives the body's velocity from the move.
            Vector3 p = pending.movePosition.value_or(rb.position());
            Quaternion q = pending.moveRotation.value_or(rb.rotation());
            body.setWorldTransform(bullet::Pose(p + q * rb.centerOfMass_, q));
        }
        return;
    }
    if (pending.movePosition || pending.moveRotation) {
        Vector3 p = pending.movePosition.value_or(rb.position());
        Quaternion q = pending.moveRotation.value_or(rb.rotation());
        btTransform t = bullet::Pose(p + q * rb.centerOfMass_, q);
        body.setCenterOfMassTransform(t);
        body.setInterpolationWorldTransform(t);
    }
    Vector3 v = FromBt(body.getLinearVelocity());
    Vector3 w = FromBt(body.getAngularVelocity());
    v *= Mathf::Max(0.0f, 1.0f - rb.drag() * dt);
    w *= Mathf::Max(0.0f, 1.0f - rb.angularDrag() * dt);
    v += Vector3::Scale(pending.velocityChange, FromBt(body.getLinearFactor()));
    w += pending.angularChange;
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(MaskFrozen(rb, w)));
    if (pending.impulse.sqrMagnitude() > 0) body.applyCentralImpulse(ToBt(pending.impulse));
    if (pending.angularImpulse.sqrMagnitude() > 0) body.applyTorqueImpulse(ToBt(pending.angularImpulse));
    if (pending.force.sqrMagnitude() > 0) body.applyCentralForce(ToBt(pending.force));
    if (pending.torque.sqrMagnitude() > 0) body.applyTorque(ToBt(pending.torque));
}

void PhysicsWorld::FinishBody(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    if (!rb.isKinematic()) {
        Vector3 v = FromBt(body.getLinearVelocity());
        Vector3 w = FromBt(body.getAngularVelocity());
        if (!v.IsFinite() || !w.IsFinite() || !FromBt(body.getWorldTransform().getOrigin()).IsFinite()) {
            // Never let a bad state spread: go back to where the transform last was.
            Debug::LogError("The rigid body of '" + rb.gameObject().name() +
                            "' diverged; its step was undone");
            btTransform t =
                bullet::Pose(rb.syncedPosition_ + rb.syncedRotation_ * rb.centerOfMass_, rb.syncedRotation_);
            body.setCenterOfMassTransform(t);
            body.setInterpolationWorldTransform(t);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            return;
        }
        w = MaskFrozen(rb, w);
        float max = rb.maxAngularVelocity();
        if (w.sqrMagnitude() > max * max) w = w.normalized() * max;
        body.setAngularVelocity(ToBt(w));
    }
    Vector3 p = rb.position();
    Quaternion q = rb.rotation();
    Transform& t = rb.transform();
    if (!SameBits(p, rb.syncedPosition_) || !SameBits(q, rb.syncedRotation_)) {
        t.SetPosition(p);
        t.SetRotation(q);
        rb.syncedPosition_ = t.position();
        rb.syncedRotation_ = t.rotation();
    }
}

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0.0f)) return;
    SyncTransforms();
    for (Rigidbody* rb : impl_->bodies) PrepareBody(*rb, dt);
    for (Rigidbody* rb : impl_->bodies)
        if (!rb->wheels_.empty() && !rb->isKinematic()) SimulateWheels(*rb, dt);
    for (Rigidbody* rb : impl_->bodies) {
        rb->stepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->stepAngularVelocity_ = FromBt(rb->body_->getAngularVelocity());
        rb->stepCenter_ = FromBt(rb->body_->getWorldTransform().getOrigin());
    }
    impl_->world.stepSimulation(dt, 0);
    ++stepCount_;
    for (Rigidbody* rb : impl_->bodies) FinishBody(*rb);
    SyncColliderObjects(true);
    impl_->syncedEpoch = Transform::poseEpoch();
    DispatchContacts();
}

void PhysicsWorld::DispatchContacts() {
    std::map<std::pair<InstanceId, InstanceId>, PairContact> current;
    int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = ResolveCollider(o0, pt.m_index0);
            Collider* c1 = ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->registered_ || !c1->registered_) continue;
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            auto key = std::make_pair(a->GetInstanceID(), b->GetInstanceID());
            PairContact& pc = current[key];
            if (!pc.state.a) {
                pc.state.a = a;
                pc.state.b = b;
                pc.state.trigger = a->isTrigger() || b->isTrigger();
            }
            if (pc.state.trigger) continue;
            // Bullet's normal points from body 1 to body 0; ours points towards `a`.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            if (swap) n = -n;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = n;
            cp.separation = pt.getDistance();
            pc.contacts.push_back(cp);
            pc.impulse += n * pt.getAppliedImpulse();
        }
    }
    struct Pending {
        ContactEvent event;
        std::pair<InstanceId, InstanceId> key;
        PairState state;
    };
    std::vector<Pending> events;
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
        if (current.count(it->first) == 0) {
            events.push_back({ContactEvent::Exit, it->first, it->second});
            it = impl_->pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, pc] : current) {
        bool known = impl_->pairs.count(key) != 0;
        if (!known) impl_->pairs[key] = pc.state;
        events.push_back({known ? ContactEvent::Stay : ContactEvent::Enter, key, pc.state});
    }
    for (const Pending& e : events) {
        if (e.event != ContactEvent::Exit && impl_->pairs.count(e.key) == 0) continue;  // ended by a callback
        auto found = current.find(e.key);
        DeliverPairEvent(e.event, e.state, found == current.end() ? nullptr : &found->second);
    }
}

// ---- queries -----------------------------------------------------------------------------

namespace {
// Fills a ray query; false when the ray is refused (not finite) or empty.
bool SetUpRay(RayCallback& cb, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
              bool hitTriggers) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Debug::LogError("Refused a ray with a non-finite origin, direction or length");
        return false;
    }
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || maxDistance <= 0.0f) return false;
    float length = Mathf::Min(maxDistance, kMaxRayDistance);
    cb.filter.layerMask = layerMask;
    cb.filter.hitTriggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    cb.length = length;
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    return true;
}
}  // namespace

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    RayCallback cb;
    if (!SetUpRay(cb, origin, direction, maxDistance, layerMask, HitsTriggers(triggers))) return false;
    cb.filter.ignore = ignore ? ignore->bulletBody() : nullptr;
    SyncTransforms();
    impl_->world.rayTest(cb.from, cb.to, cb);
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RayCallback cb;
    if (!SetUpRay(cb, origin, direction, maxDistance, layerMask, HitsTriggers(triggers))) return hits;
    cb.collectAll = true;
    cb.all = &hits;
    SyncTransforms();
    impl_->world.rayTest(cb.from, cb.to, cb);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider, its nearest (a ray through a mesh vertex meets several triangles).
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : hits) {
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const RaycastHit& u) { return u.collider == h.collider; });
        if (!seen) unique.push_back(h);
    }
    return unique;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!center.IsFinite() || !std::isfinite(radius)) {
        Debug::LogError("Refused an overlap sphere with a non-finite centre or radius");
        return {};
    }
    if (radius <= 0.0f) return {};
    SyncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bullet::Pose(center, Quaternion::identity()));
    OverlapCallback cb;
    cb.filter.layerMask = layerMask;
    cb.filter.hitTriggers = HitsTriggers(triggers);
    cb.probe = &probe;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
