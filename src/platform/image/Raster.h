#pragma once
// A small RGBA raster (not a texture: see render/Texture.h for those) for plots and tools: discs,
// lines, triangles, text and PNG output. Positions are in pixels, (0, 0) the top-left corner; a
// pixel is painted when its centre falls inside the shape.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ironlap {

/// An 8-bit RGBA colour.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// A colour of floats 0..1 (as in scene and track files) in 8 bits, clamped.
Rgba rgbaOf(Vec4 colour);

class Raster {
public:
    Raster(int width, int height, Rgba fill = {255, 255, 255, 255});
    int width() const { return width_; }
    int height() const { return height_; }
    Rgba pixel(int x, int y) const;
    /// Blends a pixel over the image (outside the image: ignored).
    void blend(int x, int y, Rgba c);
    /// A filled disc of `radius` pixels centred at (x, y).
    void disc(float x, float y, float radius, Rgba c);
    /// A line `thickness` pixels wide with round ends.
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    /// A filled triangle (either winding; a degenerate one paints nothing).
    void triangle(Vec2 a, Vec2 b, Vec2 c, Rgba colour);
    /// Text in a small built-in font with its top-left corner at `topLeft`, `scale` pixels per
    /// font unit (a capital is 7 units high).
    void text(Vec2 topLeft, std::string_view text, float scale, Rgba c);
    /// Writes a PNG file; false (with an error diagnostic) when it can't.
    bool savePng(const std::filesystem::path& file) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace ironlap
