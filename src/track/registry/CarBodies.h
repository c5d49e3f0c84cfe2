#pragma once
// Which objects of a cars container are cars: those that carry a rigid body.

#include <vector>

#include "platform/engine/Ref.h"

namespace ironlap {

class SceneObject;

/// The object carries a rigid body.
bool carriesRigidBody(const SceneObject& object);

/// Every object below `container` (depth first, each object before its children) that carries a
/// rigid body, except `container` itself and `skip` (may be null); only active ones unless asked.
std::vector<Ref<SceneObject>> findCarObjects(const SceneObject& container, const SceneObject* skip,
                                             bool includeInactive = false);

}  // namespace ironlap
