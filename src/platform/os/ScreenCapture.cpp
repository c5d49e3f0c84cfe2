/*
 * Saves rendered frames as PNG files through a callback left with the render system.
 * captureNextFrame goes through captureAtGameTime, whose true result means only that the request
 * was handed over; whether the file was written is told to the done callback.
 */
#include "platform/os/ScreenCapture.h"

#include <stb_image_write.h>

#include <limits>

#include "platform/engine/Diagnostics.h"
#include "platform/render/RenderSystem.h"

namespace ironlap {

bool ScreenCapture::writePng(const Image& image, const std::filesystem::path& file) {
    if (image.empty()) {
        logError("Screen capture \"" + file.string() + "\": there is no picture to write");
        return false;
    }
    // Four bytes per pixel and no padding between rows: an image 100 pixels wide has a stride of
    // 400 bytes.
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        logError("Screen capture \"" + file.string() + "\": cannot write the file");
        return false;
    }
    return true;
}

bool ScreenCapture::captureAtGameTime(World& world, double gameTime, std::filesystem::path file, Done done) {
    RenderSystem* rs = RenderSystem::of(world);
    if (!rs) {
        logError("Screen capture \"" + file.string() + "\": nothing is drawn (no render system)");
        return false;
    }
    // The callback owns file and done, so it does not depend on this call's arguments still
    // existing.
    rs->requestCapture(
        [file = std::move(file), done = std::move(done)](const Image& picture) {
            const bool ok = writePng(picture, file);
            if (done) done(file, ok);
        },
        gameTime);
    return true;
}

bool ScreenCapture::captureNextFrame(World& world, std::filesystem::path file, Done done) {
    // Minus infinity lies before every frame time, so the first frame drawn qualifies.
    return captureAtGameTime(world, -std::numeric_limits<double>::infinity(), std::move(file),
                             std::move(done));
}

}  // namespace ironlap
