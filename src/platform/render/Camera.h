#pragma once
// A camera on a scene object: it looks along its object's forward (+z) and draws the scene into
// its part of the screen. Conversions between world, viewport and screen points go through it.

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/CameraView.h"

namespace ironlap {

class Camera : public Component {
public:
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClip = 0.3f;   ///< m
    float farClip = 1000;    ///< m
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view's height, m (orthographic)
    Vec4 viewport{0, 0, 1, 1};   ///< x, y, width, height of its part of the screen, 0..1
    float depth = 0;             ///< cameras draw in rising depth (later ones over earlier ones)
    bool mainCamera = true;      ///< a candidate for Camera::main
    bool drawSky = true;         ///< paint sky (false: draw over the cameras before)
    int cullingMask = -1;        ///< bit n set: objects on layer n are drawn

    static void describe(ComponentType<Camera>& t);

    /// The main camera of a World: the first enabled camera marked main with the lowest depth,
    /// else any enabled camera; null when there is none.
    static Camera* main(World& world);
    /// The enabled cameras of `world` by depth (as allEnabled) into `out`, which keeps its storage.
    static void allEnabled(World& world, std::vector<Camera*>& out);
    /// The enabled cameras of a World in drawing order.
    static std::vector<Camera*> allEnabled(World& world);

    /// Width / height of the projection (forced by setAspect, else the viewport's).
    float aspect() const;
    /// Forces the projection's aspect ratio (the picture stretches to the viewport).
    void setAspect(float widthOverHeight) { aspectOverride_ = widthOverHeight; }
    void resetAspect() { aspectOverride_ = 0; }

    /// The camera's maths for now: its pose and the current screen size.
    CameraView view() const;
    Vec3 worldToScreenPoint(Vec3 world) const { return view().worldToScreenPoint(world); }
    Vec3 worldToViewportPoint(Vec3 world) const { return view().worldToViewportPoint(world); }
    Vec3 screenToWorldPoint(Vec3 screen) const { return view().screenToWorldPoint(screen); }
    Vec3 viewportToWorldPoint(Vec3 point) const { return view().viewportToWorldPoint(point); }
    Vec3 screenToViewportPoint(Vec3 screen) const { return view().screenToViewportPoint(screen); }
    Vec3 viewportToScreenPoint(Vec3 point) const { return view().viewportToScreenPoint(point); }
    ViewRay screenPointToRay(Vec2 screen) const { return view().screenPointToRay(screen); }
    ViewRay viewportPointToRay(Vec2 point) const { return view().viewportPointToRay(point); }

protected:
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;

private:
    float aspectOverride_ = 0;
};

}  // namespace ironlap
