#pragma once
// Images and textures: RGBA8 pixels made by code or read from PNG files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ironlap {

/// Plain RGBA8 pixels, rows from the top of the picture down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width × height × 4 bytes

    Image() = default;
    Image(int w, int h, Vec4 fill = Vec4(0));
    bool empty() const { return width <= 0 || height <= 0; }
    /// Pixel (x, y) with y counted from the top; colour 0..1.
    Vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, Vec4 colour);
};

/// How a texture is sampled.
enum class TextureFilter { Nearest, Linear, Mipmapped };

/// A texture the backends upload on first use (keyed by id, refreshed when version changes).
/// Texture coordinate (0, 0) is the bottom-left of the picture (its last row), (1, 1) its top right.
class Texture {
public:
    explicit Texture(Image image, std::string name = {}, TextureFilter filter = TextureFilter::Mipmapped,
                     bool repeat = true);

    /// Reads a PNG (or JPEG, BMP, TGA) file; null with one error naming the file when it cannot.
    static std::shared_ptr<Texture> load(const std::filesystem::path& file);
    /// A 1×1 white texture (untextured drawing).
    static std::shared_ptr<const Texture> white();
    /// A round soft spot, white with alpha falling off to the edge (particles, flares).
    static std::shared_ptr<const Texture> softDot();
    /// A two-colour checker of `cells` × `cells` squares.
    static std::shared_ptr<Texture> checker(int size, int cells, Vec4 a, Vec4 b);

    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const std::string& name() const { return name_; }
    TextureFilter filter() const { return filter_; }
    bool repeat() const { return repeat_; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    /// Replaces the pixels (the backend uploads them again).
    void setImage(Image image);
    /// Lets code change pixels in place; call touch() afterwards.
    Image& editImage() { return image_; }
    void touch() { ++version_; }

private:
    Image image_;
    std::string name_;
    TextureFilter filter_;
    bool repeat_;
    uint64_t id_;
    uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace ironlap
