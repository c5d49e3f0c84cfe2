#pragma once
// Small geometric helpers shared by the car, the bots and the missiles.

#include "platform/engine/Math.h"

namespace ironlap {

/// The nearest point to P on the segment A–B (A itself when A and B coincide).
Vec3 ClosestPoint(Vec3 A, Vec3 B, Vec3 P);

}  // namespace ironlap
