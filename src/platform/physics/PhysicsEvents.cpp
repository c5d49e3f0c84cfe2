// PhysicsWorld: contact and trigger calls after the step.

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace ironlap {

namespace {

// Calls `hook` on every active and enabled component of the objects, each object once.
template <class Hook>
void callOn(const std::vector<SceneObject*>& objects, Hook&& hook) {
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i];
        bool seen = false;
        for (size_t k = 0; k < i; ++k) seen |= objects[k] == o;
        if (seen) continue;
        // By index: a call may add components to the object.
        for (size_t c = 0; c < o->components().size(); ++c) {
            Component* component = o->components()[c].get();
            if (component && component->isActiveAndEnabled()) hook(*component);
        }
    }
}

void deliverContact(const detail::NewContact& nc, bool sideA) {
    SceneObject* self = sideA ? nc.partyA.get() : nc.partyB.get();
    SceneObject* other = sideA ? nc.partyB.get() : nc.partyA.get();
    if (!self || !other) return;
    Contact contact;
    contact.other = other;
    contact.relativeVelocity = sideA ? nc.velocityB - nc.velocityA : nc.velocityA - nc.velocityB;
    std::vector<SceneObject*> receivers{self};
    for (const detail::ContactPointData& p : nc.points) {
        Collider* mine = sideA ? p.colliderA.get() : p.colliderB.get();
        Collider* theirs = sideA ? p.colliderB.get() : p.colliderA.get();
        contact.points.push_back({p.point, sideA ? p.normal : -p.normal, mine, theirs});
        if (mine) receivers.push_back(&mine->object());
    }
    if (!contact.points.empty()) contact.otherCollider = contact.points.front().otherCollider;
    callOn(receivers, [&](Component& c) { ComponentHooks::contact(c, contact); });
}

std::vector<SceneObject*> receiversOf(Collider& c) {
    std::vector<SceneObject*> out{&c.object()};
    if (RigidBody* body = c.attachedBody()) out.push_back(&body->object());
    return out;
}

}  // namespace

void PhysicsWorld::Impl::deliverEvents() {
    // Copies: a call may enable or disable colliders, which edits the tracker.
    const std::vector<detail::NewContact> touches = contacts.newContacts();
    const std::vector<detail::TriggerChange> enters = contacts.triggerEnters();
    const std::vector<detail::TriggerChange> exits = contacts.triggerExits();
    for (const detail::NewContact& nc : touches) {
        deliverContact(nc, true);
        deliverContact(nc, false);
    }
    for (const detail::TriggerChange& e : enters) {
        // A collider switched off by an earlier call in this pass no longer enters anything.
        if (!e.a || !e.b || !e.a->isActiveAndEnabled() || !e.b->isActiveAndEnabled()) continue;
        Collider& a = *e.a;
        Collider& b = *e.b;
        callOn(receiversOf(a), [&](Component& c) { ComponentHooks::triggerEnter(c, b); });
        if (!e.a || !e.b) continue;
        callOn(receiversOf(b), [&](Component& c) { ComponentHooks::triggerEnter(c, a); });
    }
    for (const detail::TriggerChange& e : exits) {
        if (!e.a || !e.b) continue;
        Collider& a = *e.a;
        Collider& b = *e.b;
        callOn(receiversOf(a), [&](Component& c) { ComponentHooks::triggerExit(c, b); });
        if (!e.a || !e.b) continue;
        callOn(receiversOf(b), [&](Component& c) { ComponentHooks::triggerExit(c, a); });
    }
}

}  // namespace ironlap
