/*
 * Fits the reference layout to a real screen and converts points between the two. forScreen()
 * picks one scale for both axes, so one dimension matches the reference and the other may have
 * room to spare. The anchor functions share out that spare room, extra(), as a shift or as added
 * size.
 */
#include "platform/ui/UiScreen.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace ironlap {

UiScreen UiScreen::forScreen(Vec2 realSize) {
    UiScreen s;
    // Keeps the default screen for an empty size, which would otherwise give a zero scale to
    // divide by.
    if (realSize.x <= 0 || realSize.y <= 0) return s;
    s.screenSize = realSize;
    // By height on a wide screen (16:9 and wider: every phone held sideways), by width on a
    // narrower one, so that nothing authored falls off the screen.
    s.scale = std::min(realSize.y / kReferenceHeight, realSize.x / kReferenceWidth);
    s.size = realSize / s.scale;
    return s;
}

UiScreen UiScreen::of(World& world) {
    const UiSystem* ui = UiSystem::of(world);
    return ui ? ui->screen() : UiScreen{};
}

Vec2 UiScreen::anchorOffset(UiAnchor anchor) const {
    const Vec2 e = extra();
    switch (anchor) {
        case UiAnchor::Left:
            return {0, e.y * 0.5f};
        case UiAnchor::Right:
            return {e.x, e.y * 0.5f};
        case UiAnchor::Top:
        case UiAnchor::StretchTop:
            return {e.x * 0.5f, 0};
        case UiAnchor::Bottom:
        case UiAnchor::StretchBottom:
            return {e.x * 0.5f, e.y};
        case UiAnchor::TopLeft:
            return {0, 0};
        case UiAnchor::TopRight:
            return {e.x, 0};
        case UiAnchor::BottomLeft:
            return {0, e.y};
        case UiAnchor::BottomRight:
            return e;
        case UiAnchor::Parent:
        case UiAnchor::Centre:
        case UiAnchor::Stretch:
            break;
    }
    return e * 0.5f;
}

Vec2 UiScreen::anchorGrowth(UiAnchor anchor) const {
    switch (anchor) {
        case UiAnchor::Stretch:
            return extra();
        case UiAnchor::StretchTop:
        case UiAnchor::StretchBottom:
            return {extra().x, 0};
        default:
            return Vec2(0);
    }
}

// Flips y, as screen points count up from the bottom: with scale 2 and height 1000, (10, 20)
// becomes (20, 960), and toUi() turns it back.
Vec2 UiScreen::toScreen(Vec2 ui) const {
    return {ui.x * scale, screenSize.y - ui.y * scale};
}

Vec2 UiScreen::toUi(Vec2 screen) const {
    return {screen.x / scale, (screenSize.y - screen.y) / scale};
}

}  // namespace ironlap
