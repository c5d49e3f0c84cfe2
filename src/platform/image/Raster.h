#pragma once
// A small RGBA raster (not a texture: see render/Texture.h for those) for plots and tools: lines, discs and
// PNG output.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ironlap {

/// An 8-bit RGBA colour.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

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
    /// A line `thickness` pixels wide.
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    /// Writes a PNG file; false (with an error diagnostic) when it can't.
    bool savePng(const std::filesystem::path& file) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace ironlap
