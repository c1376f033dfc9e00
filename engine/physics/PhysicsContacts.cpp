// Contacts after each step: which collider pairs touch, enter, stay and exit, and the
// trigger and collision callbacks delivered to the behaviours on both sides.
#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;

namespace {

// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.005f;

// What one step found for a pair. A trigger pair fills in just the state; its contacts stay empty
// and its impulse is not added to.
struct PairContact {
    PairState state;
    std::vector<ContactPoint> contacts;  // from a's side
    Vector3 impulse;
};

enum class ContactEvent { Enter, Stay, Exit };

void SafeDeliver(const char* hook, Behaviour& b, const std::function<void()>& call) {
    CallGuarded([&] { return std::string(hook) + " of '" + b.gameObject().name() + "'"; }, call);
}

// Behaviours on the collider's object and, when different, on its body's object.
std::vector<Handle<Behaviour>> Receivers(Collider& c) {
    // Handles, not plain pointers, because one callback may destroy a behaviour that is still
    // waiting for its turn.
    std::vector<Handle<Behaviour>> out;
    auto collect = [&out](GameObject& o) {
        if (!o.alive() || !o.activeInHierarchy()) return;
        for (Behaviour* b : o.GetComponents<Behaviour>()) out.emplace_back(b);
    };
    collect(c.gameObject());
    Rigidbody* rb = c.attachedRigidbody();
    // Without this test, behaviours would be called twice when the collider sits on the body's own
    // object.
    if (rb && &rb->gameObject() != &c.gameObject()) collect(rb->gameObject());
    return out;
}

// Tells side a first, then side b. An exit comes with a null contact, so its Collision has no
// points and keeps its default impulse and relative velocity.
void DeliverPairEvent(ContactEvent ev, const PairState& pair, const PairContact* contact) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    auto deliver = [&](Collider& self, Collider& other, bool selfIsA) {
        auto receivers = Receivers(self);
        if (pair.trigger) {
            for (auto& h : receivers) {
                Behaviour* r = h.Get();
                // Checked again for each receiver, since the callback before may have destroyed
                // the receiver or the other collider.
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
                // Stored normals point towards a, so b's side gets them reversed and each side
                // sees a normal pointing towards itself.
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
                // The other's velocity minus one's own, at the first contact point. Falling at
                // (0,-3,0) onto a collider without a body gives (0,3,0).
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
    // The callbacks on a's side may have destroyed either collider, in which case b's side is not
    // called.
    if (IsAlive(a) && IsAlive(b)) deliver(*b, *a, false);
}

}  // namespace

// Ends the pairs of colliders that are leaving. The pairs are all taken out before the first
// callback, since a callback can remove more colliders and change the map being walked through.
void ExitPairsOf(PhysicsWorld::Impl& impl, const std::vector<const Collider*>& colliders) {
    std::vector<PairState> ended;
    for (auto it = impl.pairs.begin(); it != impl.pairs.end();) {
        // The raw pointers serve just for comparing identity and are not followed here.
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

// Collects the pairs touching now, compares them with those remembered from the step before, and
// delivers the differences. A pair new to the map enters, one still there stays, and one missing
// from this step exits.
void PhysicsWorld::DispatchContacts() {
    std::map<std::pair<InstanceId, InstanceId>, PairContact> current;
    int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps points for shapes that are near but still apart. A gap of 0.004 counts
            // as touching, one of 0.02 doesn't.
            if (pt.getDistance() > kTouchDistance) continue;
            // A body's object stands for several colliders, so the point's index is needed to tell
            // which one was touched.
            Collider* c0 = ResolveCollider(o0, pt.m_index0);
            Collider* c1 = ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->registered_ || !c1->registered_) continue;
            // The lower id becomes a, whichever way round Bullet names the two. Ids 7 and 3 give
            // the key (3,7) each time, so a pair is recognised from step to step.
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            auto key = std::make_pair(a->GetInstanceID(), b->GetInstanceID());
            PairContact& pc = current[key];
            // The first point of a pair sets its state; later points add to it, even if they come
            // from another manifold.
            if (!pc.state.a) {
                pc.state.a = a;
                pc.state.b = b;
                pc.state.trigger = a->isTrigger() || b->isTrigger();
            }
            // Trigger callbacks are given just the other collider, so points and impulses are not
            // gathered.
            if (pc.state.trigger) continue;
            // Bullet's normal points from body 1 to body 0; ours points towards `a`.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            if (swap) n = -n;
            ContactPoint cp;
            // Bullet has a point on each surface; the one reported lies halfway between.
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = n;
            cp.separation = pt.getDistance();
            pc.contacts.push_back(cp);
            // Summed over the points along their normals. The applied impulse is the normal part,
            // so friction is not included.
            pc.impulse += n * pt.getAppliedImpulse();
        }
    }
    struct Pending {
        ContactEvent event;
        std::pair<InstanceId, InstanceId> key;
        PairState state;
    };
    // Events are queued before any is delivered, as callbacks may add or remove colliders and with
    // them pairs. Exits are queued first, so they are delivered before enters and stays.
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
        // Remembered before the callbacks run, so that a collider removed by one of them still has
        // its pair ended through ExitPairsOf.
        if (!known) impl_->pairs[key] = pc.state;
        events.push_back({known ? ContactEvent::Stay : ContactEvent::Enter, key, pc.state});
    }
    for (const Pending& e : events) {
        // Exits are exempt, because their pairs were already taken out of the map above.
        if (e.event != ContactEvent::Exit && impl_->pairs.count(e.key) == 0) continue;  // ended by a callback
        auto found = current.find(e.key);
        DeliverPairEvent(e.event, e.state, found == current.end() ? nullptr : &found->second);
    }
}

}  // namespace engine
