/*
 * Registers the blur's fields and combines them into one strength.
 */
#include "platform/render/MotionBlur.h"

#include <algorithm>
#include <cmath>

namespace ironlap {

void MotionBlur::describe(ComponentType<MotionBlur>& t) {
    t.name("MotionBlur")
        .field("motionScale", &MotionBlur::motionScale)
        .field("maxBlur", &MotionBlur::maxBlur)
        .field("clearRadius", &MotionBlur::clearRadius);
}

float MotionBlur::amount() const {
    // NaN would pass through the clamps below, so it gives 0 here.
    if (!isActiveAndEnabled() || !std::isfinite(motionScale) || !std::isfinite(maxBlur)) return 0;
    // Scale 0.5 with `maxBlur` 0.12 gives 0.06.
    return std::clamp(motionScale, 0.0f, 1.0f) * std::clamp(maxBlur, 0.0f, 0.5f);
}

}  // namespace ironlap
