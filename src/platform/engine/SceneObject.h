#pragma once
// Scene objects: a named node of the scene tree with a transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Message.h"
#include "platform/engine/Transform.h"

namespace ironlap {

class World;

/// A node of the scene tree. Created and destroyed through the World, which owns it.
class SceneObject : public Tracked {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    /// Unique among every object the World ever made.
    uint64_t instanceId() const { return instanceId_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool hasTag(std::string_view tag) const { return tag_ == tag; }
    /// Collision and rendering layer, 0 to 31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; components below get onEnable/onDisable, and
    /// deactivation stops their timed sequences.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    /// Moves the object under `parent` (null: a root), keeping its world pose when asked.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    /// Direct child by name, or null.
    SceneObject* child(std::string_view name) const;
    /// Descendant by a path of names separated by '/', or null.
    SceneObject* findByPath(std::string_view path) const;
    /// Names from the root down, separated by '/'.
    std::string path() const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Adds a component of class T; on an active live object its created/onEnable run at once.
    template <class T>
    T& addComponent();
    /// Adds a component of a registered class by its description.
    Component* addComponent(const ComponentTypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// Calls `fn(T&)` for each component of class T, as getComponents lists them, without making
    /// a list (for what runs every frame).
    template <class T, class Fn>
    void forEachComponent(Fn&& fn) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    /// The first component that implements I, an interface that is not itself a component (such
    /// as the health a car reports), as the component, so that a Ref<Component> can hold it;
    /// nullptr when there is none. Components being destroyed are passed over, as by getComponent.
    template <class I>
    Component* componentImplementing() const;

    /// Sends a by-name message. Every component on the way that has the operation runs it.
    /// Returns the number of operations run; with Receiver::Required none logs an error.
    int send(MessageName op, const MessageArg& arg = {}, Reach reach = Reach::Self,
             Receiver receiver = Receiver::Optional);
    int sendUpwards(MessageName op, const MessageArg& arg = {}) { return send(op, arg, Reach::Upwards); }
    int broadcast(MessageName op, const MessageArg& arg = {}) { return send(op, arg, Reach::Broadcast); }

    /// The object is part of the running world (not a dormant template or a staged load).
    bool live() const { return live_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Component;
    void attachComponent(std::unique_ptr<Component> c, const ComponentTypeInfo& type);
    void updateActiveInHierarchy();
    int deliver(uint32_t id, const MessageArg& arg);

    World& world_;
    uint64_t instanceId_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroyPending_ = false;
    bool keepAcrossScenes_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

// ---- templates ----

template <class T>
const ComponentTypeInfo& typeInfoOf() {
    static const ComponentTypeInfo info = [] {
        ComponentTypeInfo i;
        i.type = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(ComponentType<T> & t) { T::describe(t); }) {
            ComponentType<T> builder(i);
            T::describe(builder);
        }
        if (i.name.empty()) i.name = detail::demangle(typeid(T).name());
        return i;
    }();
    return info;
}

template <class C>
template <class T>
void ComponentType<C>::describeRef(FieldInfo& f) {
    f.referencedType = typeInfoOf<T>().name;
    f.findOn = [](SceneObject& o) -> Component* { return o.getComponent<T>(); };
}

template <class T>
T& SceneObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    attachComponent(std::move(owned), typeInfoOf<T>());
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
}

template <class T, class Fn>
void SceneObject::forEachComponent(Fn&& fn) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) fn(*t);
}

template <class I>
Component* SceneObject::componentImplementing() const {
    for (const auto& c : components_)
        if (dynamic_cast<I*>(c.get()) && !c->destroying_) return c.get();
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* c : children_)
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        if (!includeInactive && !o.activeInHierarchy_) return;
        for (T* t : o.getComponents<T>()) out.push_back(t);
        for (SceneObject* c : o.children_) self(self, *c);
    };
    walk(walk, *this);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}

}  // namespace ironlap
