#include "platform/image/Raster.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Diagnostics.h"

namespace ironlap {

Raster::Raster(int width, int height, Rgba fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Rgba Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Raster::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    const int a = c.a;
    auto mix = [a](uint8_t under, uint8_t over) {
        return static_cast<uint8_t>((over * a + under * (255 - a)) / 255);
    };
    d = {mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b), 255};
}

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
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len / std::max(0.5f, thickness * 0.4f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness * 0.5f, c);
    }
}

bool Raster::savePng(const std::filesystem::path& file) const {
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        logError("Can't write the image " + file.string());
        return false;
    }
    return true;
}

}  // namespace ironlap
