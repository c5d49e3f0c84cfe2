#include "ui/ScreenFollowers.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "ui/ReferenceScreen.h"

namespace ironlap {
namespace {

/// A viewport point (0..1, y up) as a UI point of the whole screen (px, y down), z 0.
Vec3 uiPoint(World& world, Vec3 viewport) {
    const Vec2 size = ReferenceScreen::of(world).size;
    return {viewport.x * size.x, (1 - viewport.y) * size.y, 0};
}

}  // namespace

void posBar::follow() {
    const SceneObject* actor = actorPos.get();
    const Camera* camera = Camera::main(world());
    if (!actor || !camera) return;
    transform().setPosition(uiPoint(world(), camera->worldToViewportPoint(actor->transform().position())));
}

void ScreenLabel::start() {
    camera_ = useMainCamera ? Ref<Camera>(Camera::main(world())) : cameraToUse;
}

void ScreenLabel::frameUpdate() {
    const SceneObject* t = target.get();
    const Camera* camera = camera_.get();
    if (!t || !camera) return;
    Vec3 viewport;
    if (!clampToScreen) {
        viewport = camera->worldToViewportPoint(t->transform().position() + offset);
    } else {
        // In the camera's frame a target behind it is brought to 1 m in front, so that it maps
        // to the side of the screen it lies on rather than mirrored.
        const Transform& eye = camera->transform();
        Vec3 local = eye.inverseTransformPoint(t->transform().position());
        local.z = std::max(local.z, 1.0f);
        viewport = camera->worldToViewportPoint(eye.transformPoint(local) + offset);
        const float b = clampBorderSize;
        viewport.x = std::clamp(viewport.x, b, 1 - b);
        viewport.y = std::clamp(viewport.y, b, 1 - b);
    }
    transform().setPosition(uiPoint(world(), viewport));
}

}  // namespace ironlap
