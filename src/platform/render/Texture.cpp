/*
 * Makes RGBA8 images and wraps them in textures that carry an id and a version. Pixels come from a
 * file decoded by stb_image or from code that fills an Image pixel by pixel, and are then moved
 * into a Texture. The id is fixed at construction while setImage raises the version, so a holder
 * of uploaded pixels can tell changed content from another texture. The white and soft dot
 * textures are built once and shared; load and checker make a new object on each call.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Diagnostics.h"

namespace ironlap {
namespace {
// Incremented before use, so the first id is 1; atomic so that textures made on different threads
// get different ids.
std::atomic<uint64_t> g_lastTextureId{0};

// Clamping first keeps the result in 0..255 so the cast cannot wrap: 0.5 becomes 127.5 and rounds
// to 128, 1.7 becomes 255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image::Image(int w, int h, Vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy(px, px + 4, rgba.begin() + static_cast<long>(i));
}

Vec4 Image::pixel(int x, int y) const {
    // Reading outside the picture gives transparent black, and setPixel ignores such writes, so
    // callers need not clip.
    if (x < 0 || y < 0 || x >= width || y >= height) return Vec4(0);
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::setPixel(int x, int y, Vec4 colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = toByte(colour.r);
    p[1] = toByte(colour.g);
    p[2] = toByte(colour.b);
    p[3] = toByte(colour.a);
}

Texture::Texture(Image image, std::string name, TextureFilter filter, bool repeat)
    : image_(std::move(image)),
      name_(std::move(name)),
      filter_(filter),
      repeat_(repeat),
      id_(++g_lastTextureId) {}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below can count on w × h × 4 bytes.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        logError("Texture \"" + file.string() + "\": cannot be read (" +
                 (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason") + ")");
        return nullptr;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(std::move(image), file.filename().string());
}

std::shared_ptr<const Texture> Texture::white() {
    static const auto texture =
        std::make_shared<const Texture>(Image(1, 1, Vec4(1)), "white", TextureFilter::Nearest);
    return texture;
}

std::shared_ptr<const Texture> Texture::softDot() {
    static const auto texture = [] {
        constexpr int size = 64;
        Image image(size, size, Vec4(1, 1, 1, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1 - r, 0.0f, 1.0f);
                // Smoothstep of the distance from the rim, flat at both ends so that neither
                // centre nor edge shows a crease: a = 0.5 gives 0.25 × 2 = 0.5. Corners, where r
                // exceeds 1, have a = 0.
                image.setPixel(x, y, Vec4(1, 1, 1, a * a * (3 - 2 * a)));
            }
        return std::make_shared<const Texture>(std::move(image), "soft dot", TextureFilter::Linear, false);
    }();
    return texture;
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, Vec4 a, Vec4 b) {
    size = std::max(size, 1);
    // Needs size to be at least 1 already, as the clamp's upper bound must not lie below its lower
    // one. With size 64 and cells 8, x = 7 falls in cell 0 and x = 8 in cell 1.
    cells = std::clamp(cells, 1, size);
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, ((x * cells / size + y * cells / size) % 2) ? b : a);
    return std::make_shared<Texture>(std::move(image), "checker");
}

}  // namespace ironlap
