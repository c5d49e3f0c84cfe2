/*
 * Maps ground positions in metres to raster pixels and passes the shapes on to the raster. One
 * scale, set by the picture's width, serves both axes, so shapes keep their proportions.
 */
#include "platform/image/TopView.h"

#include <algorithm>
#include <cmath>

namespace ironlap {

namespace {

constexpr int kMinSize = 16;  // pixels on either side

// An area narrower than 1 m counts as 1 m, which rules out dividing by zero. 200 m across 800
// pixels gives 4.
float scaleFor(Vec2 lo, Vec2 hi, int widthPx) {
    return static_cast<float>(std::max(kMinSize, widthPx)) / std::max(hi.x - lo.x, 1.0f);
}

}  // namespace

// The height needs scale_, so scale_ must stay declared before raster_.
TopView::TopView(Vec2 lo, Vec2 hi, int widthPx, Rgba ground)
    : lo_(lo),
      hi_(hi),
      scale_(scaleFor(lo, hi, widthPx)),
      raster_(std::max(kMinSize, widthPx),
              std::max(kMinSize, static_cast<int>(std::ceil((hi.y - lo.y) * scale_))), ground) {}

// Rows grow downwards, so z = hi_.y lands on row 0.
Vec2 TopView::toPixel(Vec3 world) const {
    return {(world.x - lo_.x) * scale_, (hi_.y - world.z) * scale_};
}

void TopView::triangle(Vec3 a, Vec3 b, Vec3 c, Rgba colour) {
    raster_.triangle(toPixel(a), toPixel(b), toPixel(c), colour);
}

void TopView::disc(Vec3 centre, float radiusMetres, Rgba colour, float minPixels) {
    const Vec2 p = toPixel(centre);
    raster_.disc(p.x, p.y, std::max(radiusMetres * scale_, minPixels), colour);
}

void TopView::line(Vec3 a, Vec3 b, float widthPixels, Rgba colour) {
    const Vec2 p = toPixel(a), q = toPixel(b);
    raster_.line(p.x, p.y, q.x, q.y, widthPixels, colour);
}

// `forward` needs a horizontal part, since its y is dropped before normalising. Facing (0, 0, 1)
// gives r = (1, 0, 0).
void TopView::box(Vec3 centre, Vec3 forward, float halfAcross, float halfAlong, Rgba colour) {
    const Vec3 f = glm::normalize(Vec3(forward.x, 0, forward.z));
    const Vec3 r{f.z, 0, -f.x};
    const Vec3 a = centre - r * halfAcross - f * halfAlong, b = centre + r * halfAcross - f * halfAlong;
    const Vec3 c = centre + r * halfAcross + f * halfAlong, d = centre - r * halfAcross + f * halfAlong;
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
}

void TopView::text(Vec2 topLeftPixel, std::string_view text, float scale, Rgba colour) {
    raster_.text(topLeftPixel, text, scale, colour);
}

}  // namespace ironlap
