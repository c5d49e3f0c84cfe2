/*
 * Reads TrueType files with stb_truetype, bakes their glyphs into one texture per pixel size and
 * lays UTF-8 text out as quads into that texture. Fonts come from load, or from named, which
 * caches them for the life of the program. The layout methods round the wanted size to a baked
 * one, get its atlas from atlasFor, which bakes it on first use, and scale the result to the exact
 * size. The file's bytes stay in the font because stb reads them again for each bake and kerning
 * lookup.
 */
#include "platform/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/Utf8.h"

namespace ironlap {
namespace {
// Also the offset into an atlas's chars: 'A' (65) is entry 33, and the last entry is code 255.
constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;         // printable ASCII and Latin-1
constexpr int kLargestBakedSize = 128;  // pixels; larger text is scaled up from here
}  // namespace

// Keeps the stb type out of the header. The info points into bytes_, which must therefore stay
// unchanged while the font lives.
struct Font::FontInfo {
    stbtt_fontinfo info;
};

struct Font::Atlas {
    int size = 0;
    std::vector<stbtt_packedchar> chars;
    TexturePtr texture;
    float ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(std::vector<unsigned char> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)), info_(std::make_unique<FontInfo>()) {}

// Defined here because deleting FontInfo and Atlas through their unique_ptrs needs the complete
// types.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    // A file that cannot be opened and an empty one both end here.
    if (bytes.empty()) {
        logError("Font \"" + file.string() + "\": cannot be read");
        return nullptr;
    }
    // The bytes move into the font before stbtt_InitFont runs, since stb keeps the pointer it is
    // given.
    std::shared_ptr<Font> font(new Font(std::move(bytes), file.filename().string()));
    // Index 0 picks the first font of a collection; a negative offset means the bytes are no font.
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->info, font->bytes_.data(), offset)) {
        logError("Font \"" + file.string() + "\": not a TrueType font");
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::named(std::string_view fileName, const std::filesystem::path& assetRoot) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    // The root is part of the key, so the same file name under two roots gives two entries.
    const std::string key = (assetRoot / std::string(fileName)).string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Only a bare file name is looked up, so a name cannot reach outside the two font folders.
    const std::filesystem::path name = std::filesystem::path(std::string(fileName)).filename();
    std::shared_ptr<Font> font;
    for (const std::filesystem::path& dir :
         {assetRoot / "fonts", std::filesystem::path("/usr/share/fonts/truetype/dejavu")}) {
        // With an error code, a missing folder counts as "no such file" instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / name, ec)) {
            font = load(dir / name);
            break;
        }
    }
    if (!font)
        logError("Font \"" + std::string(fileName) + "\": not found in " + (assetRoot / "fonts").string() +
                 " nor in /usr/share/fonts/truetype/dejavu");
    // A null result is cached too, so a missing font is searched for and reported once, and a file
    // installed later is not noticed.
    cache.emplace(key, font);
    return font;
}

std::shared_ptr<Font> Font::defaultFont() {
    return named("DejaVuSans-Bold.ttf");
}

// Entries are never erased and each atlas has its own allocation, so the returned pointer stays
// valid as long as the font. Being const, it still adds to the mutable atlases_.
const Font::Atlas* Font::atlasFor(int bakedSize) const {
    if (auto it = atlases_.find(bakedSize); it != atlases_.end()) return it->second.get();
    auto atlas = std::make_unique<Atlas>();
    atlas->size = bakedSize;
    atlas->chars.resize(kCharCount);
    // Grow the sheet until every glyph fits.
    std::vector<unsigned char> coverage;
    int side = 128;
    for (;; side *= 2) {
        // Each try starts from a blank sheet, as packing begins anew: 128, 256, 512 and so on, up
        // to 4096 pixels a side.
        coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pack;
        // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 1, nullptr)) break;
        const int ok = stbtt_PackFontRange(&pack, bytes_.data(), 0, static_cast<float>(bakedSize), kFirstChar,
                                           kCharCount, atlas->chars.data());
        stbtt_PackEnd(&pack);
        if (ok || side >= 4096) break;
    }
    // The colour is white everywhere and only alpha carries the coverage, so filtering at a
    // glyph's edge does not darken it.
    Image image(side, side, Vec4(1, 1, 1, 0));
    for (size_t i = 0; i < coverage.size(); ++i) image.rgba[i * 4 + 3] = coverage[i];
    atlas->texture = std::make_shared<const Texture>(
        std::move(image), name_ + " " + std::to_string(bakedSize) + "px", TextureFilter::Linear, false);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->info, &ascent, &descent, &lineGap);
    // The scale fits ascent to descent into the size: with ascent 1600 and descent -400 font
    // units, 40 pixels give 0.02, hence 32 above and 8 below the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&info_->info, static_cast<float>(bakedSize));
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(-descent) * scale;
    atlas->lineGap = static_cast<float>(lineGap) * scale;
    return atlases_.emplace(bakedSize, std::move(atlas)).first->second.get();
}

TextLayout Font::layout(std::string_view utf8, float pixelSize, TextAlign align) const {
    TextLayout out;
    layout(out, utf8, pixelSize, align);
    return out;
}

void Font::layout(TextLayout& out, std::string_view utf8, float pixelSize, TextAlign align) const {
    out.glyphs.clear();
    out.atlas.reset();
    out.width = out.ascent = out.descent = out.lineHeight = 0;
    out.lines = 1;
    // Written this way round so that NaN is refused as well; the result then has no glyphs, no
    // atlas and zero height.
    if (!(pixelSize > 0)) return;
    // 200 pixels bake at 128 with k = 1.5625, and 17.6 bake at 18 with k just under 1.
    const int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, kLargestBakedSize);
    const Atlas& atlas = *atlasFor(baked);
    const float k = pixelSize / static_cast<float>(baked);
    // The sheet is square, so its width serves both axes.
    const float side = static_cast<float>(atlas.texture->width());
    const float kernScale = stbtt_ScaleForPixelHeight(&info_->info, static_cast<float>(baked));
    out.atlas = atlas.texture;
    out.ascent = atlas.ascent * k;
    out.descent = atlas.descent * k;
    out.lineHeight = (atlas.ascent + atlas.descent + atlas.lineGap) * k;

    size_t lineStart = 0;
    float penX = 0;
    // Zero means no character before this one on the line, hence no kerning.
    int previous = 0;
    auto finishLine = [&] {
        const float shift = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? -penX * 0.5f : -penX;
        for (size_t g = lineStart; g < out.glyphs.size(); ++g) out.glyphs[g].screen.x += shift;
        out.width = std::max(out.width, penX);
        lineStart = out.glyphs.size();
        penX = 0;
        previous = 0;
    };
    // The loop has no step of its own; decodeUtf8 moves i past what it read.
    for (size_t i = 0; i < utf8.size();) {
        // A malformed byte decodes to U+FFFD and, like every character the atlas lacks, shows as
        // '?': never a gap, never a line break made of an overlong form.
        int cp = static_cast<int>(decodeUtf8(utf8, i));
        if (cp == '\n') {
            finishLine();
            ++out.lines;
            continue;
        }
        // DEL and the C1 controls lie inside the atlas's range but have no glyph of their own.
        if (cp < kFirstChar || (cp >= 0x7F && cp < 0xA0) || cp >= kFirstChar + kCharCount) cp = '?';
        if (previous)
            penX +=
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->info, previous, cp)) * kernScale * k;
        const stbtt_packedchar& pc = atlas.chars[static_cast<size_t>(cp - kFirstChar)];
        const float baseline = -out.lineHeight * static_cast<float>(out.lines - 1);
        // A glyph without a box, such as the space, adds no quad but still moves the pen.
        if (pc.x1 > pc.x0) {
            GlyphQuad q;
            // The offsets in stb grow downwards while the screen's y goes up: yoff -10 and yoff2 2
            // give a bottom edge 2 below the baseline and a height of 12.
            q.screen = {penX + pc.xoff * k, baseline - pc.yoff2 * k, (pc.xoff2 - pc.xoff) * k,
                        (pc.yoff2 - pc.yoff) * k};
            // Image rows run top down and textures are uploaded with v = 0 at the bottom row.
            q.uv = {pc.x0 / side, 1 - pc.y1 / side, (pc.x1 - pc.x0) / side, (pc.y1 - pc.y0) / side};
            out.glyphs.push_back(q);
        }
        penX += pc.xadvance * k;
        previous = cp;
    }
    // The last line has no newline to close it, so its alignment and width are settled here.
    finishLine();
}

Vec2 Font::measure(std::string_view utf8, float pixelSize) const {
    thread_local TextLayout scratch;  // keeps its storage: measuring allocates nothing once grown
    layout(scratch, utf8, pixelSize);
    return {scratch.width, scratch.height()};
}

}  // namespace ironlap
