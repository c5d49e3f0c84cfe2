/*
 * Converts points between world, viewport and screen, and derives the matrices, rays and culling
 * planes of one camera. Viewport coordinates are the hub: screen points reach them through
 * pixelRect, world points through the view and projection matrices. The way back to the world is
 * worked out directly from the field of view and aspect, not by inverting a matrix, so
 * viewportToWorldPoint and projectionMatrix must change together.
 */
#include "platform/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace ironlap {

Rect CameraView::pixelRect() const {
    return {viewportRect.x * screenSize.x, viewportRect.y * screenSize.y, viewportRect.width * screenSize.x,
            viewportRect.height * screenSize.y};
}

float CameraView::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    const Rect r = pixelRect();
    // An empty rectangle, as with a minimised window, gives 1 instead of a division by zero.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Mat4 CameraView::viewMatrix() const {
    const Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(cameraToWorld);
}

Mat4 CameraView::projectionMatrix() const {
    // Our view frame is left-handed with +z ahead, as OpenGL's normalised device frame is, so
    // the left-handed projections map it without a mirror (no flip of winding).
    const float nearZ = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    const float farZ = std::max(farClip, nearZ * 1.001f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f) * kDegToRad;
    return glm::perspectiveLH_NO(fov, aspect(), nearZ, farZ);
}

Vec3 CameraView::worldToViewportPoint(Vec3 world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    float w = clip.w;
    // A point level with the camera has w = 0 in perspective; a tiny value of the same sign avoids
    // the division by zero.
    if (std::abs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // The z is the distance ahead, not the clip depth, so the result can go straight back into
    // viewportToWorldPoint.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 CameraView::viewportToWorldPoint(Vec3 viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        // Half the view's height at 1 m: at 90° t is 1, so with aspect 2 the viewport point (1,
        // 0.5, 10) lies at (20, 0, 10) in the view.
        const float t = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDegToRad * 0.5f);
        view = {nx * t * aspect() * viewport.z, ny * t * viewport.z, viewport.z};
    }
    return position + glm::normalize(rotation) * view;
}

Vec3 CameraView::screenToViewportPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
            screen.z};
}

Vec3 CameraView::viewportToScreenPoint(Vec3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

ViewRay CameraView::viewportPointToRay(Vec2 viewport) const {
    const Vec3 nearPoint = viewportToWorldPoint({viewport, nearClip});
    ViewRay ray;
    ray.origin = nearPoint;
    ray.direction = orthographic ? forward() : glm::normalize(nearPoint - position);
    return ray;
}

ViewRay CameraView::screenPointToRay(Vec2 screen) const {
    return viewportPointToRay(Vec2(screenToViewportPoint({screen, 0})));
}

std::array<Vec4, 6> CameraView::frustumPlanes() const {
    // A point is inside when -w ≤ x, y, z ≤ w in clip space, so each plane is the fourth row plus
    // or minus another.
    const Mat4 m = glm::transpose(viewProjection());  // rows of the matrix as columns
    std::array<Vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                  m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // With unit normals the plane equation gives metres, which sphereInFrustum needs to compare
    // with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool CameraView::sphereInFrustum(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace ironlap
