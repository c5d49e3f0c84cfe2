#pragma once
// The UI layer as plain data: what a renderer draws this frame, in order, and nothing else.

#include <cstdint>
#include <string_view>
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
    /// Text items: the characters, UTF-8. The list borrows them (and `sprite`) from its
    /// elements: it is read in the frame it was built, before any element changes.
    std::string_view text;
    float fontSize = 0;        ///< Text items: glyph height, px
    bool shrinkToFit = false;  ///< Text items: a smaller size when the text is wider than `rect`
    Vec4 outlineColor{0};      ///< Text items: a rim round each glyph (alpha 0: none), rgba 0..1
    float outlineWidth = 0;    ///< Text items: the rim's width, px
    std::string_view sprite;   ///< Sprite items: the image's asset name
    int depth = 0;             ///< the element's depth (items are already sorted by it)
    uint64_t objectId = 0;     ///< instance id of the element's scene object
    float rotation = 0;        ///< Rect and Sprite items: degrees, counter-clockwise on the screen
    Vec2 pivot{0};             ///< the point the rotation turns `rect` about, screen px
    uint32_t sequence = 0;     ///< order of adding, which breaks ties of depth
};

/// Every visible element's items, sorted by depth; equal depths keep the scene's tree order.
struct UiDrawList {
    std::vector<UiDrawItem> items;
    void add(UiDrawItem item) {
        item.sequence = static_cast<uint32_t>(items.size());
        items.push_back(item);
    }
};

/// Adds a frame of `thickness` px just inside `rect`: four rects like `base` (its colour, alpha,
/// depth and object).
void appendFrame(UiDrawList& list, const UiDrawItem& base, const ScreenRect& rect, float thickness);

/// Collects the draw list of every visible UI element of the world's live scene, and the frame
/// round the focused control (UiSystem).
UiDrawList buildUiDrawList(const World& world);
/// The same into `list`, which is emptied first and keeps its storage: built every frame into
/// the same list, it allocates nothing once the list has grown to the screen's size.
void buildUiDrawList(const World& world, UiDrawList& list);

}  // namespace ironlap
