#pragma once
// How a surface is drawn: colour, texture, lit or unlit, opaque or see-through.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace ironlap {

/// How a see-through surface mixes with what is behind it.
enum class BlendMode {
    Opaque,       ///< no blending, writes depth
    Transparent,  ///< alpha blending, drawn back to front after the opaque surfaces
    Additive,     ///< adds light (flares, sparks, glows), drawn after the opaque surfaces
};

/// A surface description shared by the renderers that use it. Changing a shared material changes
/// every renderer that uses it; MeshRenderer::ownMaterial() gives a renderer its own copy.
class Material {
public:
    Material() = default;
    explicit Material(Vec4 colour, bool lit = true) : colour_(colour), lit_(lit) {}

    /// Linear RGBA 0..1, multiplied with the vertex colours and the texture.
    Vec4 colour() const { return colour_; }
    Material& setColour(Vec4 colour) {
        colour_ = colour;
        return *this;
    }
    /// Null draws untextured (white).
    const TexturePtr& texture() const { return texture_; }
    Material& setTexture(TexturePtr texture) {
        texture_ = std::move(texture);
        return *this;
    }
    /// Lit by the sun and the sky; unlit draws its colour as it is (still fogged).
    bool lit() const { return lit_; }
    Material& setLit(bool lit) {
        lit_ = lit;
        return *this;
    }
    BlendMode blend() const { return blend_; }
    Material& setBlend(BlendMode blend) {
        blend_ = blend;
        return *this;
    }
    bool transparent() const { return blend_ != BlendMode::Opaque; }
    /// Shorthand for setBlend(Transparent or Opaque).
    Material& setTransparent(bool transparent) {
        blend_ = transparent ? BlendMode::Transparent : BlendMode::Opaque;
        return *this;
    }
    /// Both faces drawn (flat cut-outs, flags).
    bool doubleSided() const { return doubleSided_; }
    Material& setDoubleSided(bool value) {
        doubleSided_ = value;
        return *this;
    }
    /// Fades into the fog with distance (off for things far out, such as a skyline).
    bool fogged() const { return fogged_; }
    Material& setFogged(bool value) {
        fogged_ = value;
        return *this;
    }

    /// Named float properties. "_Strength" is a brightness factor on the colour (1 unchanged).
    float getFloat(std::string_view name, float fallback = 0) const;
    void setFloat(std::string_view name, float value);
    /// Colour as drawn: colour() with its RGB scaled by "_Strength".
    Vec4 drawColour() const;

private:
    Vec4 colour_{1};
    TexturePtr texture_;
    bool lit_ = true;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
    bool fogged_ = true;
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ironlap
