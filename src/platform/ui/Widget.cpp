/*
 * Works out where an element lies on the real screen and how opaque it is, afresh from the object
 * tree on each call. The resolved anchor feeds the rectangle, and drawItem() packs rectangle and
 * alpha for derived classes.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap {

UiAnchor Widget::resolvedAnchor() const {
    if (anchor != UiAnchor::Parent) return anchor;
    // The search starts at the parent, so other widgets on the same object have no say. On each
    // ancestor the first widget with an anchor of its own decides.
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        UiAnchor found = UiAnchor::Parent;
        o->forEachComponent<Widget>([&](const Widget& w) {
            if (found == UiAnchor::Parent) found = w.anchor;
        });
        if (found != UiAnchor::Parent) return found;
    }
    return UiAnchor::Centre;
}

Vec2 Widget::anchorOffset() const {
    return UiScreen::of(world()).anchorOffset(resolvedAnchor());
}

ScreenRect Widget::screenRect() const {
    const UiScreen screen = UiScreen::of(world());
    // Only the element that is itself stretched grows; the elements below it keep their size.
    const Vec2 centre = Vec2(transform().position()) + screen.anchorOffset(resolvedAnchor());
    const Vec2 growth = screen.anchorGrowth(anchor);
    const Vec3 scale = transform().lossyScale();
    // The absolute value keeps a mirrored scale from giving a negative size. Growth is added after
    // scaling: on a 1600 x 720 screen a stretched 1280 backdrop gains 320 and fills the width at
    // scale 1.
    const float w = width * std::abs(scale.x) + growth.x;
    const float h = height * std::abs(scale.y) + growth.y;
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

float Widget::effectiveAlpha() const {
    float a = alpha;
    for (const SceneObject* o = &object(); o; o = o->parent())
        o->forEachComponent<Panel>([&](const Panel& p) {
            // A panel's own alpha is already in `a`, so it is not multiplied in twice. Disabled
            // panels don't fade what is below them.
            if (&p != this && p.enabled()) a *= p.alpha;
        });
    return std::clamp(a, 0.0f, 1.0f);
}

bool Widget::isVisible() const {
    return isActiveAndEnabled() && effectiveAlpha() > 0;
}

void Widget::appendDrawItems(UiDrawList&) const {}

UiDrawItem Widget::drawItem(UiDrawKind kind) const {
    UiDrawItem item;
    item.kind = kind;
    item.rect = screenRect();
    item.color = color;
    item.alpha = effectiveAlpha();
    item.depth = depth;
    item.objectId = object().instanceId();
    return item;
}

}  // namespace ironlap
