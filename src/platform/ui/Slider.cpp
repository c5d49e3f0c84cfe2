/*
 * Adds dragging, change messages and a thumb to the progress bar; a drag goes through setValue(),
 * so it notifies like a direct call.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/Diagnostics.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap {

void Slider::setValue(float v) {
    const float before = clampedValue();
    ProgressBar::setValue(v);
    // Clamped values are compared, so going from 1 to 1.5 sends nothing.
    if (clampedValue() == before || notifyOperation.empty()) return;
    if (!notifyTarget) {
        logWarning("Slider '" + object().path() + "' has no notifyTarget for '" + notifyOperation + "'");
        return;
    }
    notifyTarget->send(notifyOperation, clampedValue(), Reach::Self, Receiver::Required);
}

void Slider::dragTo(Vec2 point) {
    const ScreenRect r = screenRect();
    // A bar at x 100, 200 wide, dragged to 150 gives 0.25; the width test avoids dividing by zero.
    setValue(r.width > 0 ? (point.x - r.x) / r.width : 0.0f);
}

void Slider::appendDrawItems(UiDrawList& list) const {
    ProgressBar::appendDrawItems(list);
    if (thumbWidth <= 0) return;  // a gauge without a thumb
    UiDrawItem thumb = drawItem(UiDrawKind::Rect);
    const ScreenRect bar = screenRect();
    const float w = thumbWidth * std::abs(transform().lossyScale().x);
    // Centred on the value's x, so at 0 and 1 half the thumb lies outside the bar.
    thumb.rect = {bar.x + bar.width * clampedValue() - w * 0.5f, bar.y, w, bar.height};
    thumb.color = thumbColor;
    list.add(std::move(thumb));
}

}  // namespace ironlap
