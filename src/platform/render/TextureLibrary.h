#pragma once
// Textures by name, as scene files name them: "white", "softDot" (round particle spot),
// "checker", textures that code registers, and image files under the asset folder.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace ironlap {

class TextureLibrary {
public:
    /// The process-wide library.
    static TextureLibrary& instance();
    /// Registers a texture under a name (replacing one of that name).
    void add(std::string name, TexturePtr texture);
    /// The texture named so ("" gives null without complaint); image files (.png, .jpg, .tga,
    /// .bmp) are read from `assetRoot` once. Null, with one error naming it, when there is none.
    TexturePtr find(std::string_view name, const std::filesystem::path& assetRoot = "assets");
    /// A name under which `texture` can be found again while it lives.
    std::string nameOf(const TexturePtr& texture);

private:
    std::map<std::string, TexturePtr, std::less<>> named_;
    std::map<std::string, std::weak_ptr<const Texture>, std::less<>> unnamed_;
};

}  // namespace ironlap
