#include "core/ClosestPoint.h"

namespace ironlap {

// Delegates to nearestOnSegment and returns just the point of its result.
Vec3 ClosestPoint(Vec3 A, Vec3 B, Vec3 P) {
    return nearestOnSegment(A, B, P).point;
}

}  // namespace ironlap
