/*
 * Rasterises flat shapes into a packed RGB byte buffer, top row first. World positions go through
 * toPixel, shapes are reduced to triangles, discs or font rectangles, and pixels are changed only
 * by blend, which clips them to the picture and mixes in the colour by its alpha. No depth is
 * kept, so a later call paints over an earlier one and callers must draw from the ground up before
 * writePng encodes the buffer.
 */
#include "TopViewImage.h"

#include <algorithm>
#include <cmath>

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include "trackshape/TrackMesh.h"

namespace ironlap {

TopViewImage::TopViewImage(glm::vec2 lo, glm::vec2 hi, int widthPx) : lo_(lo), hi_(hi) {
    width_ = std::max(16, widthPx);
    // One scale serves both axes, so shapes keep their proportions. An area 200 m by 100 m at 1600
    // pixels gives 8 pixels per metre and 800 rows; the 1 m floor avoids dividing by a zero width.
    scale_ = static_cast<float>(width_) / std::max(hi.x - lo.x, 1.0f);
    height_ = std::max(16, static_cast<int>(std::ceil((hi.y - lo.y) * scale_)));
    rgb_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
}

glm::vec2 TopViewImage::toPixel(glm::vec3 world) const {
    // Rows count downwards while z grows upwards, hence the subtraction: at 8 pixels per metre
    // with hi_.y = 100, z = 90 lands on row 80. The height world.y plays no part.
    return {(world.x - lo_.x) * scale_, (hi_.y - world.z) * scale_};
}

void TopViewImage::blend(int x, int y, glm::vec4 c) {
    // fillCircle and text do not clip their loops, so they rely on this test to stay inside the
    // buffer.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
    for (int i = 0; i < 3; ++i) {
        const float v = static_cast<float>(p[i]) / 255.0f * (1 - c.a) + c[i] * c.a;
        // Clamping comes before the cast because a colour channel may lie outside 0 to 1; adding
        // 0.5 rounds. White at alpha 0.5 over black gives 127.5 + 0.5 = 128.
        p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}

void TopViewImage::fill(glm::vec4 c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) blend(x, y, {c.r, c.g, c.b, 1});
}

void TopViewImage::fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    // The bounding box is cut to the picture here, so a triangle wholly outside leaves an empty
    // loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    // Twice the signed area of p, q, r; the sign tells on which side of the line pq the point r
    // lies.
    auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float area = edge(a, b, c);
    if (std::abs(area) < 1e-6f) return;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Dividing by the signed area makes the three weights positive inside for either
            // winding, so callers need not order the corners. A weight of zero counts as inside,
            // which leaves no gap between neighbours.
            const float w0 = edge(b, c, p) / area;
            const float w1 = edge(c, a, p) / area;
            const float w2 = edge(a, b, p) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) blend(x, y, colour);
        }
    }
}

void TopViewImage::drawMesh(const TrackMesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec4 colour = (mesh.colours[a] + mesh.colours[b] + mesh.colours[c]) / 3.0f;
        fillTriangle(toPixel(mesh.positions[a]), toPixel(mesh.positions[b]), toPixel(mesh.positions[c]),
                     colour);
    }
}

void TopViewImage::drawMeshTops(const TrackMesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The first corner's normal stands for the whole triangle; for unit normals 0.7 admits
        // slopes up to about 45 degrees.
        if (mesh.normals[a].y < 0.7f) continue;
        const glm::vec4 colour = (mesh.colours[a] + mesh.colours[b] + mesh.colours[c]) / 3.0f;
        fillTriangle(toPixel(mesh.positions[a]), toPixel(mesh.positions[b]), toPixel(mesh.positions[c]),
                     colour);
    }
}

void TopViewImage::fillCircle(glm::vec3 world, float radiusMetres, glm::vec4 colour, float minPixels) {
    const glm::vec2 c = toPixel(world);
    const float r = std::max(radiusMetres * scale_, minPixels);
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r) + 1; ++y)
        for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r) + 1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c.x;
            const float dy = static_cast<float>(y) + 0.5f - c.y;
            if (dx * dx + dy * dy <= r * r) blend(x, y, colour);
        }
}

void TopViewImage::line(glm::vec3 a, glm::vec3 b, glm::vec4 colour, float widthPixels) {
    const glm::vec2 p = toPixel(a);
    const glm::vec2 q = toPixel(b);
    const glm::vec2 d = q - p;
    const float len = glm::length(d);
    if (len < 1e-3f) return;
    // Half the line's width at right angles to it, in pixels, so the thickness does not follow the
    // map scale.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (widthPixels * 0.5f);
    fillTriangle(p - n, p + n, q + n, colour);
    fillTriangle(p - n, q + n, q - n, colour);
}

void TopViewImage::fillBox(glm::vec3 centre, glm::vec3 forward, float halfAcross, float halfAlong,
                           glm::vec4 colour) {
    // Height is dropped before normalising, so a tilted direction does not shorten the box. The
    // direction needs a horizontal part, or there is no length to divide by.
    glm::vec3 f = glm::normalize(glm::vec3(forward.x, 0, forward.z));
    const glm::vec3 r{f.z, 0, -f.x};
    const glm::vec2 a = toPixel(centre - r * halfAcross - f * halfAlong);
    const glm::vec2 b = toPixel(centre + r * halfAcross - f * halfAlong);
    const glm::vec2 c = toPixel(centre + r * halfAcross + f * halfAlong);
    const glm::vec2 d = toPixel(centre - r * halfAcross + f * halfAlong);
    fillTriangle(a, b, c, colour);
    fillTriangle(a, c, d, colour);
}

void TopViewImage::text(glm::vec2 pixel, const std::string& str, glm::vec4 colour, float scale) {
    // The font builds each letter from quads of 16-byte vertices (x, y, z, colour).
    static char buffer[60000];
    std::string copy = str;
    // Each quad takes 64 bytes, so the buffer holds 937 of them and the font stops adding letters
    // once it is full.
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof buffer);
    for (int q = 0; q < quads; ++q) {
        // Floats 0 and 1 are the quad's first corner, 8 and 9 its third, diagonally opposite; the
        // quads are axis-aligned, so these two describe the rectangle.
        const float* v = reinterpret_cast<const float*>(buffer + q * 64);
        const glm::vec2 a = pixel + glm::vec2(v[0], v[1]) * scale;
        const glm::vec2 c = pixel + glm::vec2(v[8], v[9]) * scale;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(c.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(c.x); ++x) blend(x, y, colour);
    }
}

bool TopViewImage::writePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
}

}  // namespace ironlap
