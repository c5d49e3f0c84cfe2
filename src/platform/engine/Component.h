#pragma once
// Components: the game's behaviour, attached to scene objects and called by the World's loop.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace ironlap {

class SceneObject;
class Transform;
class World;

/// One contact point between two colliders.
struct ContactPoint {
    Vec3 point{0};   ///< world position, m
    Vec3 normal{0};  ///< world normal, pointing from the other collider towards this one
    Component* thisCollider = nullptr;
    Component* otherCollider = nullptr;
};

/// Two bodies started touching. Delivered once per touch to the components of each party.
struct Contact {
    SceneObject* other = nullptr;  ///< the other party's object (its body's object, else its collider's)
    Component* otherCollider = nullptr;
    Vec3 relativeVelocity{0};  ///< velocity of the other party relative to this one, m/s
    std::vector<ContactPoint> points;
};

/// Base class of every component. Hooks are called by the World on the main thread:
///  - created: once, when the object first is active (at scene load, before any start);
///  - onEnable / onDisable: whenever the component becomes active-and-enabled or stops being so;
///  - start: once, before the component's first physics step or frame update;
///  - physicsStep: every fixed physics step (the frame time then reads as the step length);
///  - frameUpdate, afterFrame: every frame, after all physics steps, then after all updates;
///  - contactBegan, triggerEntered, triggerExited: after the physics step that found them;
///  - destroyed: once, when the component or its object is destroyed (end of frame).
/// @warning Do not delete components or objects yourself: call World::destroy (deferred).
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const ComponentTypeInfo& typeInfo() const { return *typeInfo_; }

    bool enabled() const { return enabled_; }
    /// Enables or disables the component (onEnable / onDisable follow when its object is active).
    void setEnabled(bool value);
    /// True when the component is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Component lookups on the own object, its children and its parents.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Starts a timed sequence under `name`; its first step runs before this returns.
    /// A second sequence of the same name runs beside the first; stop it first for one at a time.
    void startSequence(std::string_view name, Sequence sequence);
    /// Stops every sequence of that name on this component (no error when none runs).
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

    /// Calls this component's by-name operation `op` after `seconds` of game time.
    void invokeLater(MessageName op, float seconds);
    /// Cancels every pending delayed call of `op` on this component.
    void cancelInvoke(MessageName op);
    bool isInvoking(MessageName op) const;

    /// What a scene file's values can't be used for, once every field and reference of the scene
    /// is in place: the field at fault and what is wrong, or an empty field when all is well. The
    /// loader then refuses the file, naming it, the object and the field.
    struct AuthoredProblem {
        std::string field;
        std::string what;
    };
    virtual AuthoredProblem checkAuthored() const { return {}; }

protected:
    virtual void created();
    virtual void start();
    virtual void onEnable();
    virtual void onDisable();
    virtual void frameUpdate();
    virtual void afterFrame();
    virtual void physicsStep();
    virtual void contactBegan(const Contact& contact);
    virtual void triggerEntered(Component& otherCollider);
    virtual void triggerExited(Component& otherCollider);
    virtual void destroyed();

private:
    friend class SceneObject;
    friend class World;
    friend class ComponentHooks;

    enum Hook : unsigned {
        kFrame = 1,
        kAfterFrame = 2,
        kPhysics = 4,
        kContact = 8,
        kTriggerEnter = 16,
        kTriggerExit = 32
    };

    SceneObject* object_ = nullptr;
    const ComponentTypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  ///< enabled hooks were called and onDisable not yet
    bool destroying_ = false;
    unsigned unusedHooks_ = 0;  ///< hooks found not overridden (the base version ran once)
};

/// Entry points for backends (physics) that deliver contact and trigger calls.
class ComponentHooks {
public:
    static void contact(Component& c, const Contact& contact);
    static void triggerEnter(Component& c, Component& otherCollider);
    static void triggerExit(Component& c, Component& otherCollider);
};

}  // namespace ironlap
