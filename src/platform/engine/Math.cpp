#include "platform/engine/Math.h"

#include <cmath>

namespace ironlap {

namespace {
// glm::angleAxis, without the sine and cosine for an angle of +0 (no roll, a wheel that does not
// steer): they would give exactly the quaternion (1, axis × +0).
Quat turn(float radians, Vec3 unitAxis) {
    if (radians == 0 && !std::signbit(radians)) return Quat(1.0f, unitAxis * 0.0f);
    return glm::angleAxis(radians, unitAxis);
}
}  // namespace

Quat quatFromEuler(Vec3 degrees) {
    const Quat yaw = turn(degrees.y * kDegToRad, kUp);
    const Quat pitch = turn(degrees.x * kDegToRad, kRight);
    const Quat roll = turn(degrees.z * kDegToRad, kForward);
    return yaw * pitch * roll;
}

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vec3 eulerFromQuat(Quat q) {
    // The matrix of yaw * pitch * roll: m[2] is the rotated forward, m[0] the rotated right.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const Vec3 fwd = m[2];
    const float sinPitch = glm::clamp(-fwd.y, -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(fwd.x, fwd.z);
        roll = std::atan2(m[0].y, m[1].y);
    } else {  // looking straight up or down: fold the roll into the yaw
        yaw = std::atan2(-m[0].z, m[0].x);
        roll = 0;
    }
    return {wrap360(pitch * kRadToDeg), wrap360(yaw * kRadToDeg), wrap360(roll * kRadToDeg)};
}

Quat quatAngleAxis(float degrees, Vec3 axis) {
    return turn(degrees * kDegToRad, glm::normalize(axis));
}

Quat quatLookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float deltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + deltaAngle(a, b) * t;
}

}  // namespace ironlap
