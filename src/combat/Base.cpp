/*
 * Applies the angle without deltaTime: 0.2 degrees at 60 frames a second make 12 per second.
 */
#include "combat/Base.h"

#include "platform/engine/Transform.h"

namespace ironlap {

void Base::describe(ComponentType<Base>& t) {
    t.name("Base").field("degreesPerFrame", &Base::degreesPerFrame).range(-360, 360);
}

void Base::frameUpdate() {
    transform().rotateLocal(Vec3(0, degreesPerFrame, 0));
}

}  // namespace ironlap
