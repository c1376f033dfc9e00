// Keeping Bullet's objects in line with the components: colliders and bodies entering and
// leaving the world, shapes rebuilt when a collider changes, and moved transforms taken in.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::FromBt;
using bullet::SameBits;
using bullet::ToBt;

namespace {

// A collider's shape frame in its body's frame, composed from the local poses in between
// (so an unchanged chain gives bit-identical results however the body moves).
void RelativePose(const Transform& collider, const Transform& body, Vector3 centre, Vector3& position,
                  Quaternion& rotation) {
    // The shape centre starts in the collider's own space and is carried up one parent at a time:
    // scaled, rotated, then moved. With centre (0,1,0), local scale 2 and local position (3,0,0)
    // without rotation, p becomes (3,2,0).
    Vector3 p = centre;
    Quaternion q = Quaternion::identity();
    const Transform* t = &collider;
    // Stops on reaching the body without applying the body's own pose. For a collider on the
    // body's own object the loop doesn't run, leaving p as the centre and q as identity.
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
    // The loop left out the body's scale, and a Bullet body pose carries none, so it goes into the
    // offset here. A body scale of 2 turns (3,2,0) into (6,4,0).
    position = Vector3::Scale(body.lossyScale(), p);
    rotation = Quaternion::Normalize(q);
}

Rigidbody* FindOwner(const Collider& c) {
    // Starts at the collider's own object, so the nearest body upwards wins. A Rigidbody without a
    // Bullet body is passed over and the search goes on above it.
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->bulletBody()) return rb;
    return nullptr;
}

}  // namespace

// Makes just the record; the shape and any Bullet object come from a later Resolve. The records
// list owns the record, while byCollider holds a plain pointer to it, so the two must be changed
// together.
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

// Bullet's side is put in order before the exit callbacks run, because those callbacks may call
// back into the world.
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
    // Moved out of the list so that RebuildBody no longer finds it, yet kept alive until the body
    // has switched to a compound without this shape.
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
    // The rebuild waits for Resolve, so several changes in a row cost one new shape.
    found->second->needsBuild = true;
    impl_->dirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.body_) return;
    rb.world_ = this;
    rb.compound_ = std::make_unique<btCompoundShape>(false);
    // Stands in while the body has no collider shapes, so that its compound is not empty.
    // RebuildBody leaves it out once there are real children and puts it back when the last one
    // goes.
    rb.placeholder_ = std::make_unique<btSphereShape>(0.05f);
    rb.compound_->addChildShape(btTransform::getIdentity(), rb.placeholder_.get());
    // No motion state is given, so poses are passed to and from the body explicitly.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get(), btVector3(1, 1, 1));
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    rb.body_ = std::make_unique<btRigidBody>(info);
    rb.body_->setUserPointer(&rb);
    rb.body_->setUserIndex(bullet::kBodyTag);
    // Keeps Bullet from putting the body to sleep, whatever its speed.
    rb.body_->setActivationState(DISABLE_DEACTIVATION);
    rb.body_->setSleepingThresholds(0, 0);
    // Gravity is set per body; gyroscopic terms stay off (they fight frozen axes).
    rb.body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    Vector3 p = rb.transform().position();
    Quaternion q = rb.transform().rotation();
    // Bullet places a body by its centre of mass, not by the object's origin. An unrotated object
    // at (5,0,0) with its centre of mass at (0,1,0) gives a body at (5,1,0).
    btTransform t = bullet::Pose(p + q * rb.centerOfMass_, q);
    rb.body_->setCenterOfMassTransform(t);
    rb.body_->setInterpolationWorldTransform(t);
    rb.body_->setLinearVelocity(ToBt(rb.velocity_));
    rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
    // Remembering the pose just given keeps the next SyncTransforms from taking it for a move.
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = q;
    rb.ApplyMassProperties();
    // Group and mask have all bits set, so Bullet's plain group test turns no pair away.
    impl_->world.addRigidBody(rb.body_.get(), -1, -1);
    impl_->bodies.push_back(&rb);
    // Queued even if no collider record changes, so the next Resolve builds its compound.
    impl_->rebuild.push_back(&rb);
    impl_->dirty = true;
}

// Hands the colliders back as unbuilt records. The next Resolve gives them a body further up, or
// static objects of their own if there is none.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb.body_) return;
    std::vector<const Collider*> involved;
    for (auto& rec : impl_->records) {
        // Matches the body's child shapes, its separate trigger objects and its wheels alike.
        if (rec->owner != &rb) continue;
        involved.push_back(rec->collider);
        if (rec->object) impl_->world.removeCollisionObject(rec->object.get());
        rec->object.reset();
        rec->kind = RecordKind::None;
        rec->owner = nullptr;
        rec->needsBuild = true;
    }
    // Saved before the Bullet body goes, so that a later AddBody starts with the same motion.
    rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
    rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
    // The body must leave the world before it and the compound it points to are destroyed.
    impl_->world.removeRigidBody(rb.body_.get());
    rb.body_.reset();
    rb.compound_.reset();
    rb.placeholder_.reset();
    rb.children_.clear();
    rb.wheels_.clear();
    std::erase(impl_->bodies, &rb);
    // A body still waiting for a rebuild must not be left in the queue, or Resolve would use it
    // after its removal.
    std::erase(impl_->rebuild, &rb);
    impl_->dirty = true;
    ExitPairsOf(*impl_, involved);
}

// Bullet sorts a body into static or non-static when it is added, so a change of mass or kind
// needs it taken out and added again.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.body_) return;
    impl_->world.removeRigidBody(rb.body_.get());
    rb.ApplyMassProperties();
    impl_->world.addRigidBody(rb.body_.get(), -1, -1);
}

void PhysicsWorld::BodyMoved(Rigidbody& rb) {
    // A body outside the world has no broadphase handle and so no bounds to update.
    if (rb.body_ && rb.body_->getBroadphaseHandle()) impl_->world.updateSingleAabb(rb.body_.get());
}

// Builds a new compound from the records that Resolve has marked as this body's children. The body
// is out of the world meanwhile, so Bullet never sees it half changed.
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
        // Entry i of children_ describes child i of the compound. SyncChildPoses relies on that
        // shared order, so both must be appended together.
        rb.children_.push_back({rec->collider, lp, lr});
        // The compound's origin is the centre of mass, so it is subtracted: a shape at (0,1,0)
        // with the centre of mass at (0,0.5,0) sits at (0,0.5,0).
        compound->addChildShape(bullet::Pose(lp - rb.centerOfMass_, lr), rec->shape.get());
    }
    if (rb.children_.empty()) compound->addChildShape(btTransform::getIdentity(), rb.placeholder_.get());
    // The body is pointed at the new compound before the next line frees the old one.
    rb.body_->setCollisionShape(compound.get());
    rb.compound_ = std::move(compound);
    // A centre of mass nobody has set is worked out afresh, as the shapes may have changed. One
    // that was set, or that of a body without children, is kept and just has its offsets applied.
    if (!rb.centerOfMassSet_ && !rb.children_.empty()) {
        rb.ResetCenterOfMass();
    } else {
        rb.ApplyCenterOfMassOffsets();
    }
    rb.ApplyMassProperties();
    impl_->world.addRigidBody(rb.body_.get(), -1, -1);
}

// Brings the records up to date first and rebuilds bodies afterwards, so a body is rebuilt once
// with the final state of its colliders, however many of them changed.
void PhysicsWorld::Resolve() {
    // A re-parented collider may have changed body.
    if (Transform::hierarchyEpoch() != impl_->hierarchyEpoch) {
        impl_->hierarchyEpoch = Transform::hierarchyEpoch();
        impl_->dirty = true;
    }
    if (!impl_->dirty) return;
    // Cleared before the work, so a change flagged during it is kept for the next call.
    impl_->dirty = false;
    std::vector<Rigidbody*> dirtyBodies = std::move(impl_->rebuild);
    impl_->rebuild.clear();
    auto markBody = [&](Rigidbody* rb) {
        // Keeps a body from being listed twice.
        if (rb && std::find(dirtyBodies.begin(), dirtyBodies.end(), rb) == dirtyBodies.end())
            dirtyBodies.push_back(rb);
    };
    for (auto& recPtr : impl_->records) {
        ColliderRecord& rec = *recPtr;
        Collider& c = *rec.collider;
        Rigidbody* owner = FindOwner(c);
        // Wheels get no shape here; they just need to know their body, whose wheel list is filled
        // at the end.
        if (rec.wheel) {
            rec.owner = owner;
            continue;
        }
        bool trigger = c.isTrigger();
        Vector3 scale = c.transform().lossyScale();
        // Skips a record when nothing its shape or kind depends on has changed. Comparing owners
        // catches a collider moved under another body, and comparing scales catches a resized
        // parent.
        if (!rec.needsBuild && rec.owner == owner && rec.trigger == trigger && SameBits(scale, rec.scale))
            continue;
        if (rec.object) impl_->world.removeCollisionObject(rec.object.get());
        rec.object.reset();
        // rec.owner is still the previous body here. Its compound refers to the shape about to be
        // replaced, so it must be rebuilt even if the collider moves elsewhere.
        if (rec.kind == RecordKind::Child) markBody(rec.owner);
        rec.kind = RecordKind::None;
        rec.shape = c.CreateShape(scale, rec.centre);
        rec.scale = scale;
        rec.trigger = trigger;
        rec.owner = owner;
        rec.needsBuild = false;
        // With no shape the record stays in kind None and takes no part in the world.
        if (!rec.shape) continue;
        bool isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
        // Triggers and kinematic bodies pass this test, since neither needs the mesh to respond as
        // a moving solid. The record keeps its new owner with needsBuild cleared, so the error is
        // not logged again on each Resolve.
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
        // What is left is a collider without a body, or a trigger. A trigger below a body gets its
        // own object because the no-response flag applies to a whole Bullet object and would
        // disable the body's solid shapes too.
        rec.kind = RecordKind::Object;
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        // Kinematic for a trigger below a body, as it travels with that body; static for the rest.
        int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.object->setActivationState(DISABLE_DEACTIVATION);
        // Queries get back to the record through this pointer. The record is held by unique_ptr,
        // so its address stays the same when the list grows.
        rec.object->setUserPointer(&rec);
        rec.object->setUserIndex(bullet::kColliderTag);
        rec.syncedPosition = c.transform().TransformPoint(rec.centre);
        rec.syncedRotation = c.transform().rotation();
        rec.object->setWorldTransform(bullet::Pose(rec.syncedPosition, rec.syncedRotation));
        impl_->world.addCollisionObject(rec.object.get(), -1, -1);
    }
    for (Rigidbody* rb : dirtyBodies) RebuildBody(*rb);
    // The wheel lists are refilled from nothing, so a wheel that changed body leaves no entry
    // behind.
    for (Rigidbody* rb : impl_->bodies) rb->wheels_.clear();
    for (auto& rec : impl_->records)
        if (rec->wheel && rec->owner)
            rec->owner->wheels_.push_back(static_cast<WheelCollider*>(rec->collider));
}

// Must run before the world is queried. It resolves first, so that the poses go to shapes and
// objects that are current.
void PhysicsWorld::SyncTransforms() {
    Resolve();
    std::uint64_t epoch = Transform::poseEpoch();
    // One global counter tells whether any pose has changed, so repeated queries in a still scene
    // stop here.
    if (epoch == impl_->syncedEpoch) return;
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->body_) continue;
        const Transform& t = rb->transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        // Done before the body's own pose is compared, since a part can move while the body stays
        // put.
        SyncChildPoses(*rb);
        // Compared bit for bit, with no tolerance, so that even the smallest move is taken in.
        if (SameBits(p, rb->syncedPosition_) && SameBits(q, rb->syncedRotation_)) continue;
        // Someone moved the object: the body goes there (a teleport, velocities kept).
        btTransform bt = bullet::Pose(p + q * rb->centerOfMass_, q);
        rb->body_->setCenterOfMassTransform(bt);
        rb->body_->setInterpolationWorldTransform(bt);
        impl_->world.updateSingleAabb(rb->body_.get());
        rb->syncedPosition_ = p;
        rb->syncedRotation_ = q;
    }
    // False takes in the objects without a body as well.
    SyncColliderObjects(false);
    impl_->syncedEpoch = epoch;
}

// Colliders moved inside their body (an animated part) move the body's shapes with them.
void PhysicsWorld::SyncChildPoses(Rigidbody& rb) {
    if (rb.children_.empty()) return;
    bool changed = false;
    // Index i addresses the same child in children_ and in the compound.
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
        // The final false puts off the bounds update, which is done once after the loop instead of
        // for each child.
        rb.compound_->updateChildTransform(static_cast<int>(i), bullet::Pose(lp - rb.centerOfMass_, lr),
                                           false);
        changed = true;
    }
    if (changed) {
        rb.compound_->recalculateLocalAabb();
        impl_->world.updateSingleAabb(rb.body_.get());
    }
}

// Moves the separate objects to their transforms. With ownedOnly set, just those below a body are
// handled, which are triggers.
void PhysicsWorld::SyncColliderObjects(bool ownedOnly) {
    for (auto& recPtr : impl_->records) {
        ColliderRecord& rec = *recPtr;
        if (rec.kind != RecordKind::Object || (ownedOnly && !rec.owner)) continue;
        const Transform& t = rec.collider->transform();
        std::uint64_t version = t.chainVersion();
        // Neither the transforms above nor the parenting has changed, so the costlier world pose
        // is not worked out.
        if (version == rec.syncedVersion && Transform::hierarchyEpoch() == rec.syncedHierarchy) continue;
        rec.syncedVersion = version;
        rec.syncedHierarchy = Transform::hierarchyEpoch();
        Vector3 scale = t.lossyScale();
        // Scale is built into the shape, so a new scale needs a new shape, not a move. The pose is
        // left too, as Resolve sets it on the new object.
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
    // Waits until the loop is over, because Resolve replaces the objects being walked through.
    if (impl_->dirty) Resolve();
}

}  // namespace engine
