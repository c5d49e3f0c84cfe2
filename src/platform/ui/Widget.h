#pragma once
// The base of every element of the UI layer. An element is placed by its object's transform: the
// world position's x and y are its centre in pixels of the 1280 x 720 reference screen (origin at
// the top-left corner, y down), and the transform's scale, with its parents', scales its size. On a
// screen of another shape its anchor moves (or stretches) it to keep its place at an edge, a corner
// or the centre (UiScreen.h).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiScreen.h"

namespace ironlap {

struct UiDrawList;
struct UiDrawItem;
enum class UiDrawKind;

/// An axis-aligned rectangle on the screen, in pixels (origin top-left, y down).
struct ScreenRect {
    float x = 0;       ///< left edge, px
    float y = 0;       ///< top edge, px
    float width = 0;   ///< px
    float height = 0;  ///< px
    /// True when `point` (px) lies inside or on the edge.
    bool contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

/// A UI element with a size, a colour and an alpha. Drawn only while its component is enabled and
/// its object is active.
class Widget : public Component {
public:
    float width = 100;                   ///< unscaled width, px
    float height = 40;                   ///< unscaled height, px
    Vec4 color{1, 1, 1, 1};              ///< red, green, blue, alpha, each 0..1
    float alpha = 1;                     ///< own opacity 0..1; every Panel above multiplies it
    int depth = 0;                       ///< draw order among elements: higher draws later, on top
    UiAnchor anchor = UiAnchor::Parent;  ///< where it stays on a screen of another shape

    /// The element's rectangle on the screen (UI px), scaled about its centre, moved and grown by
    /// its anchor.
    ScreenRect screenRect() const;
    /// The anchor that places it: its own, else that of the nearest element above it with one,
    /// else Centre.
    UiAnchor resolvedAnchor() const;
    /// How far its anchor moves it on the World's screen (UI px; 0 on the reference screen).
    Vec2 anchorOffset() const;
    /// Own alpha times the alpha of every Panel above this object (0..1).
    float effectiveAlpha() const;
    /// Enabled, active in the hierarchy and not fully transparent.
    bool isVisible() const;
    /// Adds what this element draws (nothing for a bare widget).
    virtual void appendDrawItems(UiDrawList& list) const;

protected:
    /// A draw item of `kind` over this element's rectangle, with its colour, alpha and depth.
    UiDrawItem drawItem(UiDrawKind kind) const;

public:
    /// Adds this class's authored fields to a derived class's description.
    template <class C>
    static void describeWidget(ComponentType<C>& t) {
        // Explicit field types: the members belong to this base class, not to C.
        t.template field<float>("width", &C::width)
            .template field<float>("height", &C::height)
            .template field<Vec4>("color", &C::color)
            .template field<float>("alpha", &C::alpha)
            .template field<int>("depth", &C::depth)
            .template field<UiAnchor>("anchor", &C::anchor)
            .range(0, static_cast<double>(UiAnchor::StretchBottom));
    }
};

}  // namespace ironlap
