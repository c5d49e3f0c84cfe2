#pragma once
// A picture of the ground seen from straight above, drawn in world positions (metres): x to the
// right, z up the picture, heights ignored. The simulator's race plot and the track tool's
// picture both draw with it.

#include <filesystem>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/image/Raster.h"

namespace ironlap {

class TopView {
public:
    /// The area from `lo` to `hi` (x and z, metres) in a picture `widthPx` wide (at least 16),
    /// as tall as the area's shape asks, filled with `ground`.
    TopView(Vec2 lo, Vec2 hi, int widthPx, Rgba ground);

    int width() const { return raster_.width(); }
    int height() const { return raster_.height(); }
    /// Pixels per metre.
    float scale() const { return scale_; }
    /// Where a world position falls in the picture, in pixels.
    Vec2 toPixel(Vec3 world) const;

    /// A filled triangle on the ground.
    void triangle(Vec3 a, Vec3 b, Vec3 c, Rgba colour);
    /// A disc of `radiusMetres`, never smaller than `minPixels` in radius (so that small objects
    /// still show; a radius of 0 gives a dot of that many pixels).
    void disc(Vec3 centre, float radiusMetres, Rgba colour, float minPixels = 1.5f);
    /// A line `widthPixels` wide with round ends.
    void line(Vec3 a, Vec3 b, float widthPixels, Rgba colour);
    /// A rectangle on the ground: its centre, the direction it faces and its half sizes across
    /// and along that direction, metres.
    void box(Vec3 centre, Vec3 forward, float halfAcross, float halfAlong, Rgba colour);
    /// Text with its top-left corner at a pixel (see Raster::text).
    void text(Vec2 topLeftPixel, std::string_view text, float scale, Rgba colour);

    /// Writes the picture as PNG; false (with an error diagnostic) when the file can't be written.
    bool savePng(const std::filesystem::path& file) const { return raster_.savePng(file); }
    const Raster& raster() const { return raster_; }

private:
    Vec2 lo_;
    Vec2 hi_;
    float scale_;
    Raster raster_;
};

}  // namespace ironlap
