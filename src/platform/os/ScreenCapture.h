#pragma once
// Screen capture to PNG files: the next frame drawn, or the first frame drawn at or after a
// given time since the World started, unscaled so that a paused game can be pictured (tests and
// the simulator's picture checks).

#include <filesystem>
#include <functional>

#include "platform/render/Texture.h"

namespace ironlap {

class World;

class ScreenCapture {
public:
    /// Called with the file and whether it was written.
    using Done = std::function<void(const std::filesystem::path&, bool written)>;

    /// Writes the picture of the next frame rendered to `file` (PNG). False, with an error,
    /// when the World has no render system; the file then is not written.
    static bool captureNextFrame(World& world, std::filesystem::path file, Done done = {});
    /// The same for the first frame rendered at or after `gameTime` seconds of unscaled time.
    static bool captureAtGameTime(World& world, double gameTime, std::filesystem::path file, Done done = {});
    /// Writes an image as a PNG file; false, with an error naming the file, when it cannot.
    static bool writePng(const Image& image, const std::filesystem::path& file);
};

}  // namespace ironlap
