/*
 * Folds the manifolds of the last step into one map of party pairs and one of collider pairs, then
 * compares them with the pairs remembered from the step before. Differences become new contacts,
 * trigger enters and trigger exits, which stay readable until the next collect. touching_ and
 * overlaps_ are the memory between steps, so collect belongs after each step, and the forget
 * methods keep departed objects out of the next comparison.
 */
#include "platform/physics/detail/ContactTracker.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/BulletWorld.h"

namespace ironlap::detail {

namespace {

ColliderRecord* colliderAt(const ObjectTag& t, int index) {
    // A compound's contact carries the child's index, so solids must be in the same order as the
    // compound's children. An index outside the list, such as −1 for a plain shape, falls back to
    // the first solid.
    if (t.collider) return t.collider;
    if (!t.body || t.body->solids.empty()) return nullptr;
    if (index >= 0 && static_cast<size_t>(index) < t.body->solids.size()) return t.body->solids[index];
    return t.body->solids.front();
}

SceneObject* partyOf(const ObjectTag& t) {
    if (t.body) return t.body->component ? &t.body->component->object() : nullptr;
    return t.collider && t.collider->component ? &t.collider->component->object() : nullptr;
}

// The solver has already changed the velocities by the time contacts are collected, so the one
// saved before the step is used. Anything without a body tag counts as standing still.
Vec3 velocityOf(const ObjectTag& t) {
    return t.body ? t.body->velocityBeforeStep : Vec3(0);
}

bool isTrigger(const ObjectTag& t) {
    return t.collider && t.collider->trigger;
}

// One pair of parties can have several manifolds; their points are merged here, and a single
// qualifying point is enough to set starts.
struct Gathered {
    bool starts = false;
    NewContact contact;
};

struct GatheredOverlap {
    bool starts = false;
    Ref<Collider> a;
    Ref<Collider> b;
};

}  // namespace

void ContactTracker::collect(btCollisionDispatcher& dispatcher) {
    newContacts_.clear();
    enters_.clear();
    exits_.clear();
    std::map<Key, Gathered> contacts;
    std::map<Key, GatheredOverlap> overlaps;

    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Bullet can keep a manifold for shapes whose bounding boxes overlap without touching, and
        // it then has no points.
        if (count == 0) continue;
        const ObjectTag* t0 = tagOf(manifold->getBody0());
        const ObjectTag* t1 = tagOf(manifold->getBody1());
        if (!t0 || !t1) continue;

        if (isTrigger(*t0) || isTrigger(*t1)) {
            for (int i = 0; i < count; ++i) {
                const btManifoldPoint& p = manifold->getContactPoint(i);
                ColliderRecord* c0 = colliderAt(*t0, p.m_index0);
                ColliderRecord* c1 = colliderAt(*t1, p.m_index1);
                if (!c0 || !c1) continue;
                // Ordering by serial gives the pair one key whichever way Bullet lists it: 7 and 3
                // become {3, 7}.
                if (c0->serial > c1->serial) std::swap(c0, c1);
                GatheredOverlap& o = overlaps[{c0->serial, c1->serial}];
                if (!o.a) {
                    o.a = c0->ref;
                    o.b = c1->ref;
                }
                // A point with a gap left can keep an overlap alive but can't start one.
                o.starts |= p.getDistance() <= 0;
            }
            continue;
        }

        SceneObject* p0 = partyOf(*t0);
        SceneObject* p1 = partyOf(*t1);
        if (!p0 || !p1 || p0 == p1) continue;
        const bool swapped = p0->instanceId() > p1->instanceId();
        const ObjectTag& ta = swapped ? *t1 : *t0;
        const ObjectTag& tb = swapped ? *t0 : *t1;
        Gathered& g = contacts[{std::min(p0->instanceId(), p1->instanceId()),
                                std::max(p0->instanceId(), p1->instanceId())}];
        // The first manifold of a pair sets the parties and velocities; later ones just add
        // points.
        if (!g.contact.partyA) {
            g.contact.partyA.reset(swapped ? p1 : p0);
            g.contact.partyB.reset(swapped ? p0 : p1);
            g.contact.velocityA = velocityOf(ta);
            g.contact.velocityB = velocityOf(tb);
        }
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            // The impulse is checked too, since the solver may stop an approaching body while a
            // small gap remains.
            g.starts |= p.getDistance() <= 0 || p.getAppliedImpulse() > 0;
            ContactPointData d;
            d.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            d.normal = swapped ? -fromBt(p.m_normalWorldOnB) : fromBt(p.m_normalWorldOnB);
            // The child indices belong to Bullet's body order, so they are swapped together with
            // the parties; otherwise a contact would name the wrong collider.
            ColliderRecord* ca = colliderAt(ta, swapped ? p.m_index1 : p.m_index0);
            ColliderRecord* cb = colliderAt(tb, swapped ? p.m_index0 : p.m_index1);
            if (ca) d.colliderA = ca->ref;
            if (cb) d.colliderB = cb->ref;
            g.contact.points.push_back(std::move(d));
        }
    }

    std::vector<Key> touching;
    touching.reserve(contacts.size());
    // The map is walked in key order, so touching comes out sorted, as binary_search needs in the
    // next step. A pair that merely comes near is not remembered and can still start later.
    for (auto& [key, g] : contacts) {
        const bool was = std::binary_search(touching_.begin(), touching_.end(), key);
        if (was || g.starts) touching.push_back(key);
        if (!was && g.starts) newContacts_.push_back(std::move(g.contact));
    }
    touching_ = std::move(touching);

    std::map<Key, Overlap> now;
    for (auto& [key, o] : overlaps) {
        const bool was = overlaps_.count(key) > 0;
        // A pair remembered from the last step stays inside while any point remains, even with a
        // gap, which prevents flickering at the trigger's edge.
        if (!was && !o.starts) continue;
        if (!was) enters_.push_back({o.a, o.b});
        now.emplace(key, Overlap{o.a, o.b});
    }
    // What was remembered but is absent now has left. This must run before overlaps_ is replaced.
    for (auto& [key, o] : overlaps_)
        if (!now.count(key)) exits_.push_back({o.a, o.b});
    overlaps_ = std::move(now);
}

void ContactTracker::forgetParty(uint64_t instanceId) {
    // Erasing keeps the rest in order, so the list stays fit for binary search. If the party
    // returns, its touch counts as new.
    std::erase_if(touching_, [&](const Key& k) { return k.first == instanceId || k.second == instanceId; });
}

void ContactTracker::forgetCollider(uint64_t serial) {
    // Without this the next collect would find the pair missing and report an exit for a collider
    // that is gone.
    std::erase_if(overlaps_, [&](const auto& entry) {
        return entry.first.first == serial || entry.first.second == serial;
    });
}

}  // namespace ironlap::detail
