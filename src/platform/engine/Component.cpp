/*
 * Gives components their shared behaviour: accessors go through the owning object, while sequences
 * and delayed calls are forwarded to the world together with this component. The per-frame,
 * contact and trigger hooks have base versions that mark themselves unused in a bit mask, which
 * the contact and trigger entry points read to skip later calls.
 */
#include "platform/engine/Component.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ironlap {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Until the component sits on a live object only the flag changes, and the world is not told.
    if (object_ && object_->live()) world().componentEnabledChanged(*this);
}

void Component::startSequence(std::string_view name, Sequence sequence) {
    world().startSequence(*this, name, std::move(sequence));
}
void Component::stopSequence(std::string_view name) {
    world().stopSequences(*this, name, false);
}
void Component::stopAllSequences() {
    world().stopSequences(*this, {}, true);
}
bool Component::isSequenceRunning(std::string_view name) const {
    return world().isSequenceRunning(*this, name);
}

void Component::invokeLater(MessageName op, float seconds) {
    world().invokeLater(*this, op, seconds);
}
void Component::cancelInvoke(MessageName op) {
    world().cancelInvoke(*this, op);
}
bool Component::isInvoking(MessageName op) const {
    return world().isInvoking(*this, op);
}

// The base hooks do nothing; the loop stops calling a per-frame hook once it has seen that a class
// does not override it.
void Component::created() {}
void Component::start() {}
void Component::onEnable() {}
void Component::onDisable() {}
void Component::frameUpdate() {
    // An override must not call this base version, or the bit would mark the hook as unused.
    unusedHooks_ |= kFrame;
}
void Component::afterFrame() {
    unusedHooks_ |= kAfterFrame;
}
void Component::physicsStep() {
    unusedHooks_ |= kPhysics;
}
void Component::contactBegan(const Contact&) {
    unusedHooks_ |= kContact;
}
void Component::triggerEntered(Component&) {
    unusedHooks_ |= kTriggerEnter;
}
void Component::triggerExited(Component&) {
    unusedHooks_ |= kTriggerExit;
}
void Component::destroyed() {}

void ComponentHooks::contact(Component& c, const Contact& contact) {
    // The first contact on a component without an override reaches the base version, which sets
    // the bit; later ones end at this test.
    if (!(c.unusedHooks_ & Component::kContact) && c.isActiveAndEnabled()) c.contactBegan(contact);
}
void ComponentHooks::triggerEnter(Component& c, Component& otherCollider) {
    if (!(c.unusedHooks_ & Component::kTriggerEnter) && c.isActiveAndEnabled())
        c.triggerEntered(otherCollider);
}
void ComponentHooks::triggerExit(Component& c, Component& otherCollider) {
    // A component disabled in the meantime gets no exit call, so an enter is not sure to be
    // followed by one.
    if (!(c.unusedHooks_ & Component::kTriggerExit) && c.isActiveAndEnabled()) c.triggerExited(otherCollider);
}

}  // namespace ironlap
