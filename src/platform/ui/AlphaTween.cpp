/*
 * Blends the alpha linearly and writes it to the object's Widget; without one, only value_
 * changes.
 */
#include "platform/ui/AlphaTween.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

namespace ironlap {

void AlphaTween::apply(float easedFactor) {
    value_ = from + (to - from) * easedFactor;
    if (Widget* w = getComponent<Widget>()) w->alpha = value_;
}

}  // namespace ironlap
