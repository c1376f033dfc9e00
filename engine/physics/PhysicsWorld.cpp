/*
 * Drives one Bullet world through the engine's fixed step and decides which objects in it may
 * touch. OnFixedStep readies every body before the first wheel runs, and steps Bullet only after
 * that; FinishBody then checks the results and copies them out, and contacts are dispatched last,
 * when the poses are settled. PrepareBody and FinishBody both keep frozen axes still. The pair
 * filter reads the layer matrix that IgnoreLayerCollision edits.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::SameBits;
using bullet::ToBt;

namespace {

// What the pair filter needs to know of one side.
struct Side {
    bool valid = false;
    Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
    int layer = 0;
};

// A side stays invalid, and so pairs with nothing, when the object is null, carries neither tag,
// or is a body without shapes or with collision detection off.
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

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    Side a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
    Side b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a.valid || !b.valid) return false;
    if (!a.body && !b.body) return false;
    if (a.body && a.body == b.body) return false;
    // Solid contacts need a moving body; triggers need any body.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return world->LayersCollide(a.layer, b.layer);
}

PhysicsWorld::Impl::Impl() {
    // Bullet's own gravity stays zero because each body gets its gravity from ApplyMassProperties,
    // which can switch it off per body.
    world.setGravity(btVector3(0, 0, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getSolverInfo().m_numIterations = 10;
}

// The records are destroyed before the Bullet world, being declared after it, so their objects
// must leave the world here or it would hold freed pointers.
PhysicsWorld::Impl::~Impl() {
    for (auto& rec : records)
        if (rec->object) world.removeCollisionObject(rec->object.get());
    for (Rigidbody* rb : bodies)
        if (rb->body_) world.removeRigidBody(rb->body_.get());
}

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
        // With no world set, the body's own hooks skip RemoveBody instead of calling into a
        // destroyed world.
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

// The matrix is kept symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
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

// ---- the step ----------------------------------------------------------------------------

namespace {

// Runs twice per body per step; `inline` keeps it inside both callers.
inline Vector3 MaskFrozen(const Rigidbody& rb, Vector3 w) {
    int c = rb.constraints();
    if ((c & FreezeRotation) == 0) return w;
    Quaternion q = rb.rotation();
    // Freezes act on the body's own axes, so the spin is turned into local space, cut there and
    // turned back. With a yaw of 90 degrees, FreezeRotationX removes spin about the world's z
    // axis.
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
    // Cleared at once so that each move or force serves one step only; a kinematic body thereby
    // drops its pending forces unused.
    rb.pending_ = {};
    if (rb.isKinematic()) {
        if (pending.movePosition || pending.moveRotation) {
            // Sweeps to the target: Bullet derives the body's velocity from the move.
            Vector3 p = pending.movePosition.value_or(rb.position());
            Quaternion q = pending.moveRotation.value_or(rb.rotation());
            // Bullet's origin is the centre of mass, not the pivot: with the centre at (0, 1, 0),
            // no rotation and a target of (2, 0, 0), the origin goes to (2, 1, 0).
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
    // The clamp keeps strong drag from reversing the motion: drag 2 at dt 0.02 scales by 0.96,
    // while drag 60 would give -0.2 and so stops the body.
    v *= Mathf::Max(0.0f, 1.0f - rb.drag() * dt);
    w *= Mathf::Max(0.0f, 1.0f - rb.angularDrag() * dt);
    // Written straight into the velocity, this change skips Bullet's linear factor, so the frozen
    // position axes are masked by hand.
    v += Vector3::Scale(pending.velocityChange, FromBt(body.getLinearFactor()));
    w += pending.angularChange;
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(MaskFrozen(rb, w)));
    // Impulses change the velocity now; the forces below only add up until Bullet integrates them
    // in the step.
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
            // Returning here leaves the transform at its last synced pose, which the body now
            // matches again.
            return;
        }
        // The body has turned during the step, so its spin may have a part along where the frozen
        // axes now point.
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
    // Written this way round so that NaN is refused too, along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    SyncTransforms();
    for (Rigidbody* rb : impl_->bodies) PrepareBody(*rb, dt);
    for (Rigidbody* rb : impl_->bodies)
        if (!rb->wheels_.empty() && !rb->isKinematic()) SimulateWheels(*rb, dt);
    for (Rigidbody* rb : impl_->bodies) {
        // Taken before contacts are solved: it includes drag and impulses, but not yet gravity or
        // the accumulated forces.
        rb->stepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->stepAngularVelocity_ = FromBt(rb->body_->getAngularVelocity());
        rb->stepCenter_ = FromBt(rb->body_->getWorldTransform().getOrigin());
    }
    impl_->world.stepSimulation(dt, 0);
    ++stepCount_;
    for (Rigidbody* rb : impl_->bodies) FinishBody(*rb);
    SyncColliderObjects(true);
    // Read after the poses are written back and before callbacks run, so it covers the world's own
    // writes but not moves made by a callback.
    impl_->syncedEpoch = Transform::poseEpoch();
    DispatchContacts();
}

}  // namespace engine
