/*
 * Keeps a tree of named nodes and passes by-name messages through it. Parent and child links are
 * plain pointers, while each node owns its components. Each node caches whether it and all its
 * ancestors are active; activation and parent changes refresh that cache down the subtree, and
 * message delivery reads it. The world is told of activation changes and new components only once
 * the node is live.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"

namespace ironlap {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), instanceId_(world.nextInstanceId()), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logError("Layer " + std::to_string(layer) + " of '" + path() + "' is outside 0..31; kept " +
                 std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

// The world hears only of a change in the effective state. Under an inactive parent,
// setActive(true) stores the flag, but activeInHierarchy_ stays false and no notification goes
// out.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool before = activeInHierarchy_;
    updateActiveInHierarchy();
    if (live_ && before != activeInHierarchy_) world_.objectActivationChanged(*this, activeInHierarchy_);
}

void SceneObject::updateActiveInHierarchy() {
    // A node reads its parent's cached value, so the parent must be updated before the recursion
    // reaches its children.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (SceneObject* c : children_) c->updateActiveInHierarchy();
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Starting at `parent` itself also rejects parenting an object to itself. The check precedes
    // any unlinking, so a refused move leaves the tree unchanged.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            logError("Can't put '" + path() + "' under its own descendant '" + parent->path() + "'");
            return;
        }
    }
    // The world pose has to be read while the old parent is still linked, because it depends on
    // that parent.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const bool wasActive = activeInHierarchy_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (live_) {
        // Only live parentless objects are kept in the world's root list; a dormant root has no
        // entry to remove or add.
        auto& roots = world_.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else if (live_)
        world_.roots_.push_back(this);
    transform_.markDirty();
    if (keepWorldPose) transform_.setPositionAndRotation(pos, rot);
    updateActiveInHierarchy();
    if (live_ && wasActive != activeInHierarchy_) world_.objectActivationChanged(*this, activeInHierarchy_);
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name && !c->destroyPending_) return c;
    return nullptr;
}

SceneObject* SceneObject::findByPath(std::string_view path) const {
    const SceneObject* o = this;
    // For "a/b" the first pass finds child "a" and leaves "b"; the second finds "b" and leaves
    // nothing. An empty path returns this object, and a missing name ends the loop with null.
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        o = o->child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Component* SceneObject::addComponent(const ComponentTypeInfo& type) {
    if (!type.create) {
        logError("Component type '" + type.name + "' can't be created");
        return nullptr;
    }
    auto owned = type.create();
    Component* c = owned.get();
    attachComponent(std::move(owned), type);
    return c;
}

void SceneObject::attachComponent(std::unique_ptr<Component> c, const ComponentTypeInfo& type) {
    c->object_ = this;
    // The component keeps the address of `type`, so the description must outlive it. Both back
    // pointers are set before the world is notified.
    c->typeInfo_ = &type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (live_) world_.componentAttached(ref);
}

int SceneObject::deliver(uint32_t id, const MessageArg& arg) {
    int ran = 0;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        const MessageInfo* m = c.typeInfo_->message(id);
        if (!m) continue;
        std::string error;
        // A failed call is logged and not counted, and the remaining components still get the
        // message.
        if (m->call(c, arg, error))
            ++ran;
        else
            logError("Message to '" + path() + "' (" + c.typeInfo_->name + "): " + error);
    }
    return ran;
}

int SceneObject::send(MessageName op, const MessageArg& arg, Reach reach, Receiver receiver) {
    int ran = 0;
    switch (reach) {
        case Reach::Self:
            if (activeInHierarchy_) ran = deliver(op.id(), arg);
            break;
        case Reach::Upwards:
            // An inactive object is skipped but the climb continues, whereas a broadcast stops at
            // an inactive object and leaves out its whole subtree.
            for (SceneObject* o = this; o; o = o->parent_)
                if (o->activeInHierarchy_) ran += o->deliver(op.id(), arg);
            break;
        case Reach::Broadcast: {
            auto walk = [&](auto& self, SceneObject& o) -> void {
                if (!o.activeInHierarchy_) return;
                ran += o.deliver(op.id(), arg);
                for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
            };
            walk(walk, *this);
            break;
        }
    }
    if (ran == 0 && receiver == Receiver::Required)
        logError("Message '" + op.text() + "' sent to '" + path() + "' has no receiver");
    return ran;
}

}  // namespace ironlap
