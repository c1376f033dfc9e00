// Ray and overlap queries against the world as it is now (moved transforms taken in first).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Rays never reach further than this.
constexpr float kMaxRayDistance = 1.0e6f;

// Filters in two stages. Objects are tested before Bullet does the exact shape test; a body's
// colliders can lie on different layers, so their layer is tested later, once the shape that was
// met is known.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = false;
    const btCollisionObject* ignore = nullptr;

    bool AcceptsObject(const btCollisionObject* o) const {
        if (!o || o == ignore) return false;
        if (o->getUserIndex() == bullet::kBodyTag) {
            auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
            // Bodies that report no shapes are refused, and the layer mask is not looked at yet.
            return rb && rb->shapeCount() > 0;
        }
        if (o->getUserIndex() == bullet::kColliderTag) {
            auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
            if (!rec) return false;
            if (rec->trigger && !hitTriggers) return false;
            // Triggers below a body are objects of their own, so ignoring the body has to cover
            // them separately.
            if (ignore && rec->owner && rec->owner->bulletBody() == ignore) return false;
            return LayerMask(layerMask).Contains(rec->collider->gameObject().layer());
        }
        return false;
    }
    bool AcceptsCollider(const Collider* c) const {
        return c && LayerMask(layerMask).Contains(c->gameObject().layer());
    }
};

// Receives Bullet's hits and keeps either the nearest or, with collectAll, the whole lot. The
// value returned to Bullet tells it how much of the ray still matters.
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
        // For a separate mesh object this is the triangle. For a body it is handed to
        // ResolveCollider to find the child shape.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(o, index);
        bool isBody = o->getUserIndex() == bullet::kBodyTag;
        // Returning the fraction unchanged leaves the ray at its current length, so a refused
        // collider doesn't hide what lies behind it.
        if (!c || (isBody && !filter.AcceptsCollider(c))) return m_closestHitFraction;
        // A ray that starts inside a shape does not report it.
        if (r.m_hitFraction <= 1e-7f) return m_closestHitFraction;
        // Bullet may give the normal in the object's own frame, in which case it is rotated into
        // the world.
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(n).normalized();
        // The fraction runs from 0 to 1 along the ray: 0.2 of a ray 50 long is a distance of 10.
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        // On a body the index served to find the collider, so no triangle is reported.
        hit.triangleIndex = isBody ? -1 : index;
        if (collectAll) {
            all->push_back(hit);
            // The ray is not shortened, so hits further along are still delivered.
            return m_closestHitFraction;
        }
        // The closest fraction starts at 1, so without the second test a first hit at the very end
        // of the ray would be lost.
        if (r.m_hitFraction < m_closestHitFraction || !found) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = o;
            best = hit;
            found = true;
        }
        // Shortens the ray to this hit, which lets Bullet skip whatever lies beyond.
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
        // Bullet may also report points where the shapes are still apart; a positive distance is
        // such a gap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side, and the index that matters belongs to the other one.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = firstIsProbe ? index1 : index0;
        Collider* c = ResolveCollider(other, index);
        if (!c) return 0;
        if (other->getUserIndex() == bullet::kBodyTag && !filter.AcceptsCollider(c)) return 0;
        // A collider may give several contact points but is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Fills a ray query; false when the ray is refused (not finite) or empty.
bool SetUpRay(RayCallback& cb, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
              bool hitTriggers) {
    // An infinite length is allowed, as it is cut down below; an infinite or NaN origin or
    // direction is not.
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Debug::LogError("Refused a ray with a non-finite origin, direction or length");
        return false;
    }
    Vector3 dir = direction.normalized();
    // A zero direction or a length of zero or less is an empty ray, which misses without an error
    // being logged.
    if (dir.sqrMagnitude() == 0.0f || maxDistance <= 0.0f) return false;
    // The default infinite length becomes 1.0e6, giving Bullet a finite end point.
    float length = Mathf::Min(maxDistance, kMaxRayDistance);
    cb.filter.layerMask = layerMask;
    cb.filter.hitTriggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    cb.length = length;
    // This flag makes rays pass through the back faces of mesh triangles.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    return true;
}

}  // namespace

// An explicit Ignore or Collide overrides the world's setting; just UseGlobal consults it.
bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    RayCallback cb;
    // Checked before the transforms are taken in, so a refused ray costs no sync.
    if (!SetUpRay(cb, origin, direction, maxDistance, layerMask, HitsTriggers(triggers))) return false;
    cb.filter.ignore = ignore ? ignore->bulletBody() : nullptr;
    SyncTransforms();
    impl_->world.rayTest(cb.from, cb.to, cb);
    if (!cb.found) return false;
    // Written on success alone, so after a miss the caller's hit keeps what it held.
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
    // Bullet doesn't report hits in order of distance. Sorting first also means that the first hit
    // kept for a collider below is its nearest.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider, its nearest (a ray through a mesh vertex meets several triangles).
    std::vector<RaycastHit> unique;
    // Hits on A at 2, B at 3 and A at 5 come out as A at 2 and B at 3.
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
    // The probe lives on the stack and is never added to the world, so there is nothing to take
    // out afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bullet::Pose(center, Quaternion::identity()));
    OverlapCallback cb;
    cb.filter.layerMask = layerMask;
    cb.filter.hitTriggers = HitsTriggers(triggers);
    cb.probe = &probe;
    impl_->world.contactTest(&probe, cb);
    // In the order Bullet met them, not by distance from the centre.
    return cb.found;
}

}  // namespace engine
