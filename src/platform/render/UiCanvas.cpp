/*
 * Collects 2D quads, four vertices each, into batches in draw order. Rectangles, images and
 * laid-out glyphs all end in addQuad, which stamps the current clip on the batch it opens. Nothing
 * is drawn here: a reader takes the vertices and batches, and clear then empties them for the next
 * frame.
 */
#include "platform/render/UiCanvas.h"

#include <cmath>

namespace ironlap {
namespace {
bool sameClip(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void UiCanvas::addQuad(const std::array<Vec2, 4>& corners, const TexturePtr& texture, Vec4 colour,
                       const Rect& uv) {
    // Dropped before a batch is opened, so an invisible quad does not split a run.
    if (colour.a <= 0) return;
    // White leaves the vertex colour unchanged. The conditional yields a temporary pointer, which
    // the reference keeps alive until the function ends.
    const TexturePtr& tex = texture ? texture : Texture::white();
    // Only the last batch is compared, to keep the order: textures A, B, A give three batches,
    // since merging both A quads would put the later one under B.
    if (batches_.empty() || batches_.back().texture != tex || !sameClip(batches_.back().clip, clip_))
        batches_.push_back({tex, clip_, quadCount(), 0});
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[static_cast<size_t>(i)], uvs[i], colour});
    ++batches_.back().quadCount;
}

void UiCanvas::drawRect(const Rect& rect, Vec4 colour) {
    drawImage(rect, nullptr, colour);
}

void UiCanvas::drawImage(const Rect& rect, const TexturePtr& texture, Vec4 colour, const Rect& uv) {
    addQuad({Vec2(rect.x, rect.y), Vec2(rect.x + rect.width, rect.y),
             Vec2(rect.x + rect.width, rect.y + rect.height), Vec2(rect.x, rect.y + rect.height)},
            texture, colour, uv);
}

void UiCanvas::drawRotatedImage(const Rect& rect, Vec2 pivot, float degrees, const TexturePtr& texture,
                                Vec4 colour, const Rect& uv) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    auto turn = [&](Vec2 p) {
        const Vec2 d = p - pivot;
        // Counter-clockwise with y up: at 90 degrees an offset of (1, 0) becomes (0, 1).
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    };
    addQuad({turn({rect.x, rect.y}), turn({rect.x + rect.width, rect.y}),
             turn({rect.x + rect.width, rect.y + rect.height}), turn({rect.x, rect.y + rect.height})},
            texture, colour, uv);
}

void UiCanvas::drawQuad(const std::array<Vec2, 4>& corners, const TexturePtr& texture, Vec4 colour,
                        const Rect& uv) {
    addQuad(corners, texture, colour, uv);
}

Vec2 UiCanvas::drawText(const Font& font, std::string_view text, Vec2 anchor, float pixelSize, Vec4 colour,
                        TextAlign align) {
    // Overwrites the shared scratch layout, so its content lasts only until the next text is
    // drawn.
    font.layout(layout_, text, pixelSize, align);
    return drawLayout(layout_, anchor, colour);
}

Vec2 UiCanvas::drawLayout(const TextLayout& layout, Vec2 anchor, Vec4 colour) {
    // Snap the pen to whole pixels so that small text stays sharp.
    const Vec2 origin(std::round(anchor.x), std::round(anchor.y));
    for (const GlyphQuad& g : layout.glyphs)
        drawImage({origin.x + g.screen.x, origin.y + g.screen.y, g.screen.width, g.screen.height},
                  layout.atlas, colour, g.uv);
    return {layout.width, layout.height()};
}

Vec2 UiCanvas::drawTextInRect(const Font& font, std::string_view text, const Rect& rect, float pixelSize,
                              Vec4 colour, TextAlign align, TextVerticalAlign vertical) {
    font.layout(layout_, text, pixelSize, align);
    return drawLayout(layout_, anchorInRect(layout_, rect, align, vertical), colour);
}

// The x returned is the line the text is aligned on, so align must be the value the layout was
// made with. For y, a rectangle at 100 with height 40 and a block of height 20 and ascent 15 give
// a middle top of 130 and a baseline of 115.
Vec2 UiCanvas::anchorInRect(const TextLayout& layout, const Rect& rect, TextAlign align,
                            TextVerticalAlign vertical) {
    float x = rect.x;
    if (align == TextAlign::Centre) x += rect.width * 0.5f;
    if (align == TextAlign::Right) x += rect.width;
    float top = rect.y + rect.height;  // the block's top edge
    if (vertical == TextVerticalAlign::Middle) top = rect.y + (rect.height + layout.height()) * 0.5f;
    if (vertical == TextVerticalAlign::Bottom) top = rect.y + layout.height();
    return {x, top - layout.ascent};
}

void UiCanvas::clear() {
    vertices_.clear();
    batches_.clear();
    // Keeps a clip left set in one frame from cutting the next one's draws.
    clip_ = {};
}

}  // namespace ironlap
