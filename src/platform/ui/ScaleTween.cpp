/*
 * Sets the local scale by a linear blend, each axis on its own.
 */
#include "platform/ui/ScaleTween.h"

#include "platform/engine/Transform.h"

namespace ironlap {

void ScaleTween::apply(float easedFactor) {
    value_ = from + (to - from) * easedFactor;
    transform().setLocalScale(value_);
}

}  // namespace ironlap
