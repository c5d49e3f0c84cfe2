#pragma once
// The maths of one camera: projection into OpenGL's clip space and the conversions between world,
// viewport and screen coordinates. No engine objects: the Camera component fills one in per frame.
//
// Frames:
//  - world: metres, y up, z forward, x right (left-handed);
//  - view: the camera at the origin looking along +z, y up, x right;
//  - viewport: (0, 0) bottom left and (1, 1) top right of the camera's rectangle, z the distance
//    in metres in front of the camera (negative behind it);
//  - screen: pixels, (0, 0) bottom left of the window, y up, z as for the viewport.

#include <array>

#include "platform/engine/Math.h"

namespace ironlap {

/// A half line: origin and unit direction.
struct ViewRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

/// A rectangle: x, y of its bottom-left corner and its width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct CameraView {
    Vec3 position{0};           ///< m, world
    Quat rotation{1, 0, 0, 0};  ///< world; the camera looks along rotation × +z
    float fieldOfView = 60;     ///< vertical, degrees (perspective)
    float nearClip = 0.3f;      ///< m
    float farClip = 1000;       ///< m
    bool orthographic = false;
    float orthographicSize = 5;     ///< half the view's height, m (orthographic)
    Rect viewportRect{0, 0, 1, 1};  ///< the camera's part of the screen, 0..1 of each side
    Vec2 screenSize{1280, 720};     ///< pixels
    float aspectOverride = 0;       ///< width / height forced on the projection; 0 = from the pixels

    /// The camera's rectangle on the screen, pixels.
    Rect pixelRect() const;
    /// Width / height of the projection.
    float aspect() const;

    Vec3 forward() const { return rotation * kForward; }
    Vec3 right() const { return rotation * kRight; }
    Vec3 up() const { return rotation * kUp; }

    /// World to view (rigid: the camera's scale is ignored).
    Mat4 viewMatrix() const;
    /// View to OpenGL clip space: x right, y up, depth −1 (near) to 1 (far) after the divide.
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    Vec3 worldToViewportPoint(Vec3 world) const;
    /// The world point at viewport (x, y), `viewport.z` metres in front of the camera.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
    Vec3 screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    /// The ray from the near plane through a viewport point, away from the camera.
    ViewRay viewportPointToRay(Vec2 viewport) const;
    ViewRay screenPointToRay(Vec2 screen) const;

    /// The six planes (a, b, c, d; inside where a·x + b·y + c·z + d ≥ 0) of the view volume.
    std::array<Vec4, 6> frustumPlanes() const;
    /// Whether a sphere can be seen at all (false only when it is wholly outside).
    static bool sphereInFrustum(const std::array<Vec4, 6>& planes, Vec3 centre, float radius);
};

}  // namespace ironlap
