#include "core/ClosestPoint.h"

namespace ironlap {

Vec3 ClosestPoint(Vec3 A, Vec3 B, Vec3 P) {
    const Vec3 ab = B - A;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0) return A;
    const float t = glm::clamp(glm::dot(P - A, ab) / len2, 0.0f, 1.0f);
    return A + ab * t;
}

}  // namespace ironlap
