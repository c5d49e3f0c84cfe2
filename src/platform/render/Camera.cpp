#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/LiveList.h"
#include "platform/render/RenderSystem.h"

namespace ironlap {

void Camera::describe(ComponentType<Camera>& t) {
    t.name("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("viewport", &Camera::viewport)
        .field("depth", &Camera::depth)
        .field("mainCamera", &Camera::mainCamera)
        .field("drawSky", &Camera::drawSky)
        .field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() {
    LiveList<Camera>::add(this);
}
void Camera::onDisable() {
    LiveList<Camera>::remove(this);
}
void Camera::destroyed() {
    LiveList<Camera>::remove(this);
}

std::vector<Camera*> Camera::allEnabled(World& world) {
    std::vector<Camera*> out;
    for (Camera* c : LiveList<Camera>::all())
        if (&c->world() == &world && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main(World& world) {
    Camera* any = nullptr;
    for (Camera* c : allEnabled(world)) {
        if (c->mainCamera) return c;
        if (!any) any = c;
    }
    return any;
}

float Camera::aspect() const {
    return view().aspect();
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.viewportRect = {viewport.x, viewport.y, viewport.z, viewport.w};
    const RenderSystem* rs = world().system<RenderSystem>();
    v.screenSize = rs ? rs->screenSize() : Vec2(1280, 720);
    v.aspectOverride = aspectOverride_;
    return v;
}

}  // namespace ironlap
