/*
 * Draws shapes and text in software into a grid of RGBA pixels held in memory and writes the
 * result as a PNG. Shapes test pixel centres, at +0.5 from the integer coordinates, and a pixel is
 * either covered or not, with no smoothing of edges. Covered pixels go through blend, which mixes
 * by alpha and ignores points outside the grid, so callers may draw partly off the image. Later
 * drawing lies over earlier drawing.
 */
#include "platform/image/Raster.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Diagnostics.h"

namespace ironlap {

// Clamping first keeps the cast in range, and adding 0.5 rounds to the nearest step: 0.5 gives
// 127.5 + 0.5 = 128.
Rgba rgbaOf(Vec4 colour) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

// Sizes below 1 become 1, so there is always a pixel. The pixel count reads width_ and height_,
// which must therefore be declared before pixels_.
Raster::Raster(int width, int height, Rgba fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Rgba Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// The result is opaque whatever was below. For example, 200 at alpha 128 over 100 gives (25600 +
// 12700) / 255 = 150.
void Raster::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    const int a = c.a;
    auto mix = [a](uint8_t under, uint8_t over) {
        return static_cast<uint8_t>((over * a + under * (255 - a)) / 255);
    };
    d = {mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b), 255};
}

// The box isn't clipped to the image; blend drops what falls outside. A disc of radius 1 at (2, 2)
// covers the four pixels from (1, 1) to (2, 2), whose centres are about 0.71 away.
void Raster::disc(float cx, float cy, float radius, Rgba c) {
    const int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    const int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) blend(x, y, c);
        }
}

void Raster::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    // Every pixel within half the thickness of the segment, each painted once.
    const Vec2 a(x0, y0), b(x1, y1);
    // The limit is inclusive: with thickness 1, a horizontal line at y = 2.5 fills row 2, while
    // one at y = 2 fills rows 1 and 2, both exactly 0.5 away.
    const float r = thickness * 0.5f;
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - r)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + r)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - r)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + r)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const Vec2 d = p - nearestOnSegment(a, b, p).point;
            if (glm::dot(d, d) <= r * r) blend(x, y, c);
        }
}

void Raster::triangle(Vec2 a, Vec2 b, Vec2 c, Rgba colour) {
    // Twice the signed area of p, q, s; its sign tells on which side of the line pq the point s
    // lies.
    auto edge = [](Vec2 p, Vec2 q, Vec2 s) { return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x); };
    const float area = edge(a, b, c);
    // A triangle with almost no area is skipped, as the tests below divide by it.
    if (std::abs(area) < 1e-6f) return;
    const int left = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Dividing by the area cancels the winding, so corners may come in either order.
            // Centres exactly on an edge count as inside, so two triangles sharing that edge both
            // paint them.
            if (edge(b, c, p) / area >= 0 && edge(c, a, p) / area >= 0 && edge(a, b, p) / area >= 0)
                blend(x, y, colour);
        }
}

void Raster::text(Vec2 topLeft, std::string_view text, float scale, Rgba c) {
    // The font builds each letter from a few quads of four 16-byte vertices (x, y, z, colour).
    std::string copy(text);
    // Room for 64 quads of 64 bytes per character; the extra 64 keep the buffer non-empty for
    // empty text.
    std::vector<char> quads(copy.size() * 4096 + 64);
    const int count =
        stb_easy_font_print(0, 0, copy.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    for (int q = 0; q < count; ++q) {
        float v[12];  // the quad's first three vertices
        std::memcpy(v, quads.data() + static_cast<size_t>(q) * 64, sizeof v);
        // Vertices are four floats apart, so v[0], v[1] and v[8], v[9] are opposite corners of the
        // quad. The colour bytes in between are ignored in favour of `c`.
        const Vec2 from = topLeft + Vec2(v[0], v[1]) * scale;
        const Vec2 to = topLeft + Vec2(v[8], v[9]) * scale;
        // The end is exclusive, so quads that meet don't paint a pixel twice. At small scales a
        // quad can truncate to nothing: 0.4 to 0.9 gives 0 to 0.
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) blend(x, y, c);
    }
}

bool Raster::savePng(const std::filesystem::path& file) const {
    // Four channels and a row stride of width_ * 4 require Rgba to be exactly four bytes, in r, g,
    // b, a order.
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        logError("Can't write the image " + file.string());
        return false;
    }
    return true;
}

}  // namespace ironlap
