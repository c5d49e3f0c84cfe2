#pragma once
// The screen as the UI kit lays it out. Elements are authored in pixels of a 1280 x 720 reference
// screen (origin top-left, y down). On the real screen one reference pixel is `scale` real pixels,
// the smaller of height / 720 and width / 1280, so the reference screen always fits whole. The
// real screen, measured in reference pixels (`size`), is then at least 1280 x 720 and longer on
// one side: 1600 x 720 on a 20:9 phone. The `extra` length is shared out by each element's anchor:
// an element anchored right moves by all of it, one anchored in the centre by half of it, a
// stretched one grows by it.
//
// "UI pixels" below are reference pixels on that whole real screen: what widgets' screen
// rectangles, the draw list and the pointer tests use.

#include "platform/engine/Math.h"

namespace ironlap {

class World;

/// Where an element keeps its place on a screen of another shape than the reference screen.
/// Scene files give the number.
enum class UiAnchor {
    Parent,         ///< 0: as the nearest element above it with an anchor; centred when none
    Centre,         ///< 1: keeps its distance from the screen's centre
    Left,           ///< 2: from the left edge, centred up and down
    Right,          ///< 3: from the right edge, centred up and down
    Top,            ///< 4: from the top edge, centred across
    Bottom,         ///< 5: from the bottom edge, centred across
    TopLeft,        ///< 6
    TopRight,       ///< 7
    BottomLeft,     ///< 8
    BottomRight,    ///< 9
    Stretch,        ///< 10: centred, and grows by the extra width and height (a backdrop)
    StretchTop,     ///< 11: along the top edge, and grows by the extra width (a banner)
    StretchBottom,  ///< 12: along the bottom edge, and grows by the extra width
};

struct UiScreen {
    static constexpr float kReferenceWidth = 1280;  ///< px of the reference screen
    static constexpr float kReferenceHeight = 720;  ///< px of the reference screen

    Vec2 screenSize{kReferenceWidth, kReferenceHeight};  ///< the real screen, px
    float scale = 1;                                     ///< real px per UI px
    Vec2 size{kReferenceWidth, kReferenceHeight};        ///< the real screen in UI px

    /// The layout on a real screen of `realSize` px (a screen of no size maps one to one).
    static UiScreen forScreen(Vec2 realSize);
    /// The layout of the World's UI (its UiSystem's screen); one to one when it has none.
    static UiScreen of(World& world);

    /// UI px the real screen has beyond the reference screen (0 or more on each axis).
    Vec2 extra() const { return size - Vec2(kReferenceWidth, kReferenceHeight); }
    /// How far an element with this (resolved) anchor moves from its authored place, UI px.
    Vec2 anchorOffset(UiAnchor anchor) const;
    /// How much an element with this anchor grows, UI px.
    Vec2 anchorGrowth(UiAnchor anchor) const;

    /// A UI point (y down) as a real screen point (px, origin bottom-left, y up).
    Vec2 toScreen(Vec2 ui) const;
    /// A real screen point (px, origin bottom-left, y up; touches are given so) as a UI point.
    Vec2 toUi(Vec2 screen) const;
};

}  // namespace ironlap
