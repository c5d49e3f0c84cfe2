#pragma once
// The HUD is laid out on a 1280 x 720 reference screen (pixels, origin top-left, y down), the
// phone layout. On the real screen it is scaled uniformly, as large as fits, and centred, so the
// layout keeps its proportions on any window or phone.

#include "platform/engine/Math.h"

namespace ironlap {

class World;

struct ReferenceScreen {
    static constexpr float kWidth = 1280;  ///< px of the reference screen
    static constexpr float kHeight = 720;  ///< px of the reference screen

    Vec2 screenSize{kWidth, kHeight};  ///< the real screen, px
    float scale = 1;                   ///< real px per reference px
    Vec2 offset{0};                    ///< real px from the screen's left and bottom edges to the layout's

    /// The mapping onto a real screen of `size` px (a screen of no size maps one to one).
    static ReferenceScreen forScreen(Vec2 size);
    /// The mapping onto the World's rendered screen; one to one when nothing is rendered.
    static ReferenceScreen of(World& world);

    /// A reference point (y down) as a real screen point (px, origin bottom-left, y up).
    Vec2 toScreen(Vec2 reference) const;
    /// A real screen point (px, origin bottom-left, y up; touches are given so) as a reference point.
    Vec2 toReference(Vec2 screen) const;
};

}  // namespace ironlap
