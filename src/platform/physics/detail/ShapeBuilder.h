#pragma once
// Builds the Bullet shape of a collider. Inside the physics layer only.

#include "platform/physics/Collider.h"
#include "platform/physics/detail/PhysicsRecords.h"

namespace ironlap::detail {

/// Makes the Bullet shape for `shape` with the object's scale baked in. Never fails: a degenerate
/// shape (no points, no triangles) becomes a tiny sphere and `ok` is set false.
BuiltShape buildShape(const ColliderShape& shape, Vec3 scale, bool& ok);

}  // namespace ironlap::detail
