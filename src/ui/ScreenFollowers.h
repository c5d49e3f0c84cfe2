#pragma once
// UI elements that follow a 3D object on the screen. posBar puts its object where `actorPos`
// shows through the main camera; ScreenLabel does the same for a point `offset` above its
// `target`, and can keep it on the screen (a marker for a car behind the camera or off to a side).
// Both place their object in UI pixels of the whole screen: author their elements anchored
// TopLeft, so that no anchor moves them again.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"

namespace ironlap {

class posBar : public Component {
public:
    Ref<SceneObject> actorPos;  ///< the followed object

    static void describe(ComponentType<posBar>& t) { t.name("posBar").field("actorPos", &posBar::actorPos); }

protected:
    void start() override { follow(); }
    void afterFrame() override { follow(); }

private:
    void follow();
};

class ScreenLabel : public Component {
public:
    Ref<SceneObject> target;
    Vec3 offset{0, 1, 0};           ///< m from the target, world axes
    bool clampToScreen = false;     ///< keeps the point on the screen, even from behind the camera
    float clampBorderSize = 0.05f;  ///< share of the screen kept free at each edge when clamped
    bool useMainCamera = true;
    Ref<Camera> cameraToUse;  ///< the camera when not useMainCamera

    static void describe(ComponentType<ScreenLabel>& t) {
        t.name("ScreenLabel")
            .field("target", &ScreenLabel::target)
            .field("offset", &ScreenLabel::offset)
            .field("clampToScreen", &ScreenLabel::clampToScreen)
            .field("clampBorderSize", &ScreenLabel::clampBorderSize)
            .field("useMainCamera", &ScreenLabel::useMainCamera)
            .field("cameraToUse", &ScreenLabel::cameraToUse);
    }

protected:
    void start() override;
    void frameUpdate() override;

private:
    Ref<Camera> camera_;
};

}  // namespace ironlap
