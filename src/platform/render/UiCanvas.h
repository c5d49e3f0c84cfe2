#pragma once
// The 2D layer drawn over the scene: coloured and textured quads and text, in screen pixels
// with (0, 0) at the bottom left. Draws are kept in order (later ones on top) and consecutive
// ones with the same texture and clip merge into one batch.

#include <array>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"

namespace ironlap {

/// Vertical placement of a text block inside a rectangle.
enum class TextVerticalAlign { Top, Middle, Bottom };

/// One corner of a UI quad.
struct UiVertex {
    Vec2 position;  ///< pixels, y up
    Vec2 uv;
    Vec4 colour;  ///< 0..1, alpha included
};

/// A run of quads drawn with one texture and one clip.
struct UiBatch {
    TexturePtr texture;
    Rect clip;  ///< pixels; width 0 = no clip
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

class UiCanvas {
public:
    /// Size of the screen the canvas covers, pixels (set by the render system every frame).
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    /// A filled rectangle.
    void drawRect(const Rect& rect, Vec4 colour);
    /// A texture stretched over `rect`; `uv` picks part of it (default the whole).
    void drawImage(const Rect& rect, const TexturePtr& texture, Vec4 colour = Vec4(1),
                   const Rect& uv = {0, 0, 1, 1});
    /// `rect` turned by `degrees` (counter-clockwise) about `pivot` (pixels).
    void drawRotatedImage(const Rect& rect, Vec2 pivot, float degrees, const TexturePtr& texture,
                          Vec4 colour = Vec4(1), const Rect& uv = {0, 0, 1, 1});
    /// Any quad: corners bottom-left, bottom-right, top-right, top-left.
    void drawQuad(const std::array<Vec2, 4>& corners, const TexturePtr& texture, Vec4 colour,
                  const Rect& uv = {0, 0, 1, 1});
    /// Text with its first baseline at `anchor`, aligned on it; returns its size in pixels.
    Vec2 drawText(const Font& font, std::string_view text, Vec2 anchor, float pixelSize, Vec4 colour,
                  TextAlign align = TextAlign::Left);
    /// Text placed inside `rect` by the two alignments (it may overflow the rectangle).
    Vec2 drawTextInRect(const Font& font, std::string_view text, const Rect& rect, float pixelSize,
                        Vec4 colour, TextAlign align = TextAlign::Centre,
                        TextVerticalAlign vertical = TextVerticalAlign::Middle);
    /// A text laid out before, with its first baseline at `anchor`; returns its size in pixels.
    Vec2 drawLayout(const TextLayout& layout, Vec2 anchor, Vec4 colour);
    /// Where drawTextInRect puts the first baseline of `layout` in `rect`.
    static Vec2 anchorInRect(const TextLayout& layout, const Rect& rect, TextAlign align = TextAlign::Centre,
                             TextVerticalAlign vertical = TextVerticalAlign::Middle);

    /// Later draws are cut to `clip` (pixels) until clearClip().
    void setClip(const Rect& clip) { clip_ = clip; }
    void clearClip() { clip_ = {}; }

    /// Forgets every draw (the render system does this after each frame).
    void clear();
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    size_t quadCount() const { return vertices_.size() / 4; }

private:
    void addQuad(const std::array<Vec2, 4>& corners, const TexturePtr& texture, Vec4 colour, const Rect& uv);
    Vec2 screenSize_{1280, 720};
    Rect clip_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    TextLayout layout_;  // the text being drawn; reused so that text allocates nothing once grown
};

}  // namespace ironlap
