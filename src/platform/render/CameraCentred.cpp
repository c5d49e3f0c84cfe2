/*
 * Moves its object to the main camera's x and z while keeping the object's own height, and leaves
 * it in place when there is no camera.
 */
#include "platform/render/CameraCentred.h"

#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace ironlap {

void CameraCentred::describe(ComponentType<CameraCentred>& t) {
    t.name("CameraCentred");
}

void CameraCentred::follow() {
    const Camera* camera = Camera::main(world());
    if (!camera) return;
    const Vec3 eye = camera->transform().position();
    Transform& t = transform();
    t.setPosition(Vec3(eye.x, t.position().y, eye.z));
}

}  // namespace ironlap
