/*
 * Draws a background rectangle, then a second one whose size follows the clamped value.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>

#include "platform/ui/UiDrawList.h"

namespace ironlap {

float ProgressBar::clampedValue() const {
    // NaN fails the comparison and so becomes 0; std::min alone would return it.
    return value >= 0 ? std::min(value, 1.0f) : 0.0f;
}

void ProgressBar::setValue(float v) {
    value = v >= 0 ? std::min(v, 1.0f) : 0.0f;
}

ScreenRect ProgressBar::fillRect() const {
    ScreenRect r = screenRect();
    if (fillUpwards) {
        const float h = r.height * clampedValue();
        // y is the top edge, so it moves down: height 100 at 0.25 gives h 25 and y + 75.
        r.y += r.height - h;
        r.height = h;
    } else {
        r.width *= clampedValue();
    }
    return r;
}

void ProgressBar::appendDrawItems(UiDrawList& list) const {
    list.add(drawItem(UiDrawKind::Rect));
    UiDrawItem fill = drawItem(UiDrawKind::Rect);
    fill.rect = fillRect();
    fill.color = barColor;
    list.add(std::move(fill));
}

}  // namespace ironlap
