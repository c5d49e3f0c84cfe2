/*
 * Turns its object by a fixed angle per frame update, whatever time the frame took.
 */
#include "vehicle/TyreRotate.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void TyreRotate::describe(ComponentType<TyreRotate>& t) {
    t.name("TyreRotate");
}

void TyreRotate::frameUpdate() {
    transform().rotateLocal(Vec3(20, 0, 0));
}

}  // namespace ironlap
