/*
 * Tracks the enabled cameras in one list that spans Worlds, and answers which of them a World has
 * and which is its main one. Both lookups therefore filter by World and check the enabled state
 * again. All projection maths is left to CameraView: view() copies the pose, lens settings and
 * screen size into a fresh one, and aspect() and the point conversions take a new copy on every
 * call, so a caller with many points does better to keep one view.
 */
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
// The list holds plain pointers, so a destroyed camera must leave it whether or not onDisable has
// already removed it.
void Camera::destroyed() {
    LiveList<Camera>::remove(this);
}

std::vector<Camera*> Camera::allEnabled(World& world) {
    std::vector<Camera*> out;
    allEnabled(world, out);
    return out;
}

void Camera::allEnabled(World& world, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : LiveList<Camera>::all())
        if (&c->world() == &world && c->isActiveAndEnabled()) out.push_back(c);
    // By depth, ties in their order: an insertion sort, since std::stable_sort takes a buffer from
    // the heap and there are only a few cameras.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

Camera* Camera::main(World& world) {
    // The first main camera in depth order, else the first camera: found without a list, since
    // the HUD asks every frame.
    Camera* main = nullptr;
    Camera* any = nullptr;
    for (Camera* c : LiveList<Camera>::all()) {
        if (&c->world() != &world || !c->isActiveAndEnabled()) continue;
        // The strict comparison lets the earlier camera win a tie, as in allEnabled. A marked
        // camera beats an unmarked one whatever their depths: unmarked at 0 and marked at 5
        // returns the one at 5.
        if (!any || c->depth < any->depth) any = c;
        if (c->mainCamera && (!main || c->depth < main->depth)) main = c;
    }
    return main ? main : any;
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
    // Without a RenderSystem a 1280 × 720 screen is assumed, so the conversions still work.
    v.screenSize = rs ? rs->screenSize() : Vec2(1280, 720);
    v.aspectOverride = aspectOverride_;
    return v;
}

}  // namespace ironlap
