#pragma once
// Vector maths for the whole game: metres, y up, z forward, x right (left-handed);
// angles in degrees at interfaces, quaternions inside.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ironlap {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kRight{1, 0, 0};
constexpr Vec3 kUp{0, 1, 0};

/// Rotation from Euler angles in degrees: roll about z first, then pitch about x, then yaw about y.
/// A positive yaw turns forward (z) towards right (x).
Quat quatFromEuler(Vec3 degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of quatFromEuler.
Vec3 eulerFromQuat(Quat q);
/// Rotation of `degrees` about `axis` (any length but zero).
Quat quatAngleAxis(float degrees, Vec3 axis);
/// Rotation whose forward is `forward` and whose up leans towards `up`.
Quat quatLookRotation(Vec3 forward, Vec3 up = kUp);

/// Clamped linear interpolation: t outside [0, 1] is clamped.
inline float lerpClamped(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

/// The point of a segment nearest to another point, and where it lies on the segment.
template <typename V>
struct SegmentPoint {
    V point;      ///< on the segment
    float t = 0;  ///< 0 at the segment's start, 1 at its end
};

/// The point of the segment a–b nearest to p (a itself, t = 0, when a and b coincide). V is a
/// glm vector: Vec3 in space, Vec2 for the ground plane (x, z).
template <typename V>
SegmentPoint<V> nearestOnSegment(V a, V b, V p) {
    const V ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0) return {a, 0.0f};
    const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return {a + ab * t, t};
}

/// Interpolates between two angles in degrees the shortest way round, t clamped to [0, 1].
float lerpAngle(float a, float b, float t);
/// Signed difference b − a of two angles in degrees, in (−180, 180].
float deltaAngle(float a, float b);

}  // namespace ironlap
