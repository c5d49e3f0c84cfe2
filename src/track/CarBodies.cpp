/*
 * Picks the cars out of a scene tree by the registered class names of their components, so no car
 * type is needed here. carriesRigidBody() decides what findCarObjects() lists; carComponentOf()
 * may still give null for a listed object.
 */
#include "track/CarBodies.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

bool carriesRigidBody(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->typeInfo().name == "RigidBody") return true;
    return false;
}

Component* carComponentOf(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->typeInfo().name == "SimpleVehicle") return c.get();
    return nullptr;
}

std::vector<Ref<SceneObject>> findCarObjects(const SceneObject& container, const SceneObject* skip,
                                             bool includeInactive) {
    std::vector<Ref<SceneObject>> out;
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        // An inactive object ends the walk for everything below it.
        if (!includeInactive && !o.activeInHierarchy()) return;
        // The container and skip are only left out of the list; their children are still visited.
        if (&o != &container && &o != skip && carriesRigidBody(o))
            out.emplace_back(const_cast<SceneObject*>(&o));
        for (SceneObject* child : o.children()) self(self, *child);
    };
    walk(walk, container);
    return out;
}

}  // namespace ironlap
