/*
 * Sets the local position by linear blend; factors outside 0..1 overshoot the ends.
 */
#include "platform/ui/PositionTween.h"

#include "platform/engine/Transform.h"

namespace ironlap {

void PositionTween::apply(float easedFactor) {
    value_ = from + (to - from) * easedFactor;
    transform().setLocalPosition(value_);
}

}  // namespace ironlap
