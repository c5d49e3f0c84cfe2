#pragma once
// Which objects of a cars container are cars: those that carry a rigid body.

#include <vector>

#include "platform/engine/Ref.h"

namespace ironlap {

class SceneObject;
class Component;

/// The object carries a rigid body.
bool carriesRigidBody(const SceneObject& object);

/// The car component on the object, or null. The registry sits below the car library, so the car
/// is recognised by its registered class name rather than by its type.
Component* carComponentOf(const SceneObject& object);

/// Every object below `container` (depth first, each object before its children) that carries a
/// rigid body, except `container` itself and `skip` (may be null); only active ones unless asked.
std::vector<Ref<SceneObject>> findCarObjects(const SceneObject& container, const SceneObject* skip,
                                             bool includeInactive = false);

}  // namespace ironlap
