#pragma once
// TrueType fonts for the UI: glyph atlases baked per pixel size and text laid out into quads.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/Texture.h"

namespace ironlap {

/// Horizontal alignment of each line of a text against its anchor.
enum class TextAlign { Left, Centre, Right };

/// One glyph ready to draw: where on the screen (pixels, y up) and where in the atlas (0..1).
struct GlyphQuad {
    Rect screen;
    Rect uv;  ///< uv.y is the bottom edge in the atlas's texture coordinates
};

/// A text laid out at one size. Positions are relative to the anchor: x = 0 is the aligned edge
/// (or centre) of every line, y = 0 the first line's baseline; later lines go down.
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    TexturePtr atlas;
    float width = 0;       ///< widest line, pixels
    float ascent = 0;      ///< above the baseline, pixels
    float descent = 0;     ///< below the baseline (positive), pixels
    float lineHeight = 0;  ///< baseline to baseline, pixels
    int lines = 1;
    /// Height of the whole block, first ascent to last descent, pixels.
    float height() const { return ascent + descent + lineHeight * static_cast<float>(lines - 1); }
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a TrueType file; null with one error naming the file when it cannot.
    static std::shared_ptr<Font> load(const std::filesystem::path& file);
    /// Looks a font file up in assets/fonts/ and then in Debian's DejaVu folder (cached by name).
    static std::shared_ptr<Font> named(std::string_view fileName,
                                       const std::filesystem::path& assetRoot = "assets");
    /// DejaVu Sans Bold, the game's UI font (null, with an error, when it is not installed).
    static std::shared_ptr<Font> defaultFont();

    /// Lays `utf8` out at `pixelSize` (the em height in pixels). Characters the atlas lacks
    /// (beyond Latin-1) and malformed bytes show as '?', one per character or bad byte. Sizes above the
    /// largest baked size are scaled up from it.
    TextLayout layout(std::string_view utf8, float pixelSize, TextAlign align = TextAlign::Left) const;
    /// The same into `out`, whose glyph list keeps its storage (for text laid out every frame).
    void layout(TextLayout& out, std::string_view utf8, float pixelSize,
                TextAlign align = TextAlign::Left) const;
    /// Width and height of the laid-out text, pixels.
    Vec2 measure(std::string_view utf8, float pixelSize) const;
    const std::string& name() const { return name_; }

private:
    struct Atlas;
    struct FontInfo;
    Font(std::vector<unsigned char> bytes, std::string name);
    const Atlas* atlasFor(int bakedSize) const;

    std::vector<unsigned char> bytes_;
    std::string name_;
    std::unique_ptr<FontInfo> info_;
    mutable std::map<int, std::unique_ptr<Atlas>> atlases_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace ironlap
