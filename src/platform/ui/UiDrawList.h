#pragma once
// The UI layer as plain data: what a renderer draws this frame, in order, and nothing else.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Widget.h"

namespace ironlap {

class World;

/// What one draw item is.
enum class UiDrawKind {
    Rect,    ///< a filled rectangle in `color`
    Sprite,  ///< the image `sprite` stretched over `rect`, tinted by `color`
    Text,    ///< `text` in `fontSize` pixels, centred in `rect`, in `color`
};

/// One thing to draw on the UI layer.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Rect;
    ScreenRect rect;         ///< where, in UI pixels (UiScreen.h)
    Vec4 color{1, 1, 1, 1};  ///< the element's colour (rgba 0..1), before `alpha`
    float alpha = 1;         ///< the element's effective alpha 0..1 (own times its panels')
    std::string text;        ///< Text items: the characters, UTF-8
    float fontSize = 0;      ///< Text items: glyph height, px
    std::string sprite;      ///< Sprite items: the image's asset name
    int depth = 0;           ///< the element's depth (items are already sorted by it)
    uint64_t objectId = 0;   ///< instance id of the element's scene object
    float rotation = 0;      ///< Rect and Sprite items: degrees, counter-clockwise on the screen
    Vec2 pivot{0};           ///< the point the rotation turns `rect` about, screen px
};

/// Every visible element's items, sorted by depth; equal depths keep the scene's tree order.
struct UiDrawList {
    std::vector<UiDrawItem> items;
    void add(UiDrawItem item) { items.push_back(std::move(item)); }
};

/// Collects the draw list of every visible UI element of the world's live scene, and the frame
/// round the focused control (UiSystem).
UiDrawList buildUiDrawList(const World& world);

}  // namespace ironlap
