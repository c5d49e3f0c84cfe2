// Text layout with the game's font and the UI canvas's batching.

#include <gtest/gtest.h>

#include "platform/engine/Diagnostics.h"
#include "platform/render/Font.h"
#include "platform/render/UiCanvas.h"

namespace ironlap {
namespace {

class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::defaultFont();
        if (!font) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    }
    FontPtr font;
};

TEST_F(UiTextTest, LayoutGrowsWithTextAndSize) {
    const TextLayout one = font->layout("1", 32), many = font->layout("1 / 6", 32),
                     big = font->layout("1 / 6", 64);
    EXPECT_EQ(many.glyphs.size(), 3u) << "spaces make no quads";
    EXPECT_GT(many.width, one.width);
    EXPECT_NEAR(big.width, many.width * 2, many.width * 0.1f);
    EXPECT_GT(one.ascent, 20);
    EXPECT_LT(one.ascent, 36);
    // Glyphs sit on the baseline: "1" has no descender, so its quad starts near y = 0.
    EXPECT_NEAR(one.glyphs[0].screen.y, 0, 2);
    EXPECT_GT(one.glyphs[0].screen.height, 15);
}

TEST_F(UiTextTest, LinesGoDownAndAlignmentShiftsEachLine) {
    const TextLayout two = font->layout("GO!\nLEVEL 2", 40);
    EXPECT_EQ(two.lines, 2);
    EXPECT_LT(two.glyphs.back().screen.y, -two.lineHeight * 0.5f);
    EXPECT_GT(two.height(), two.lineHeight);
    const TextLayout left = font->layout("RETRY", 30, TextAlign::Left),
                     centre = font->layout("RETRY", 30, TextAlign::Centre),
                     right = font->layout("RETRY", 30, TextAlign::Right);
    EXPECT_NEAR(centre.glyphs[0].screen.x, left.glyphs[0].screen.x - left.width / 2, 0.01f);
    EXPECT_NEAR(right.glyphs[0].screen.x, left.glyphs[0].screen.x - left.width, 0.01f);
}

TEST_F(UiTextTest, UnknownCharactersShowAsQuestionMarks) {
    const TextLayout odd = font->layout("\xE2\x82\xAC", 20);  // the euro sign lies outside the atlas
    const TextLayout q = font->layout("?", 20);
    ASSERT_EQ(odd.glyphs.size(), 1u);
    EXPECT_EQ(odd.glyphs[0].uv.x, q.glyphs[0].uv.x);
    EXPECT_NO_FATAL_FAILURE(font->layout("\xFF\xC3", 20)) << "malformed UTF-8 is not a crash";

    // Bytes that are not UTF-8, and characters far outside the font: one visible '?' for each
    // bad byte or missing character, never a gap or a line break.
    struct Case {
        const char* bytes;
        size_t marks;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"\x80", 1},                          // a stray continuation byte
             {"\xC3", 1},                          // cut off
             {"\xC0\x8A", 2},                      // an overlong line break
             {"\xED\xA0\x80", 3},                  // a surrogate
             {"\xF4\x90\x80\x80", 4},              // beyond U+10FFFF
             {"\xE4\xB8\xAD\xF0\x9F\x98\x80", 2},  // a CJK character and an emoji
             {"\xC2\x85", 1},                      // a C1 control (next line) has no glyph
         }) {
        const TextLayout t = font->layout(c.bytes, 20);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(t.lines, 1);
        ASSERT_EQ(t.glyphs.size(), c.marks);
        for (const GlyphQuad& g : t.glyphs) EXPECT_EQ(g.uv.x, q.glyphs[0].uv.x);
    }
}

TEST_F(UiTextTest, CanvasMergesNeighboursWithTheSameTextureAndKeepsOrder) {
    UiCanvas canvas;
    canvas.drawRect({0, 0, 100, 20}, {0, 0, 0, 0.5f});
    canvas.drawRect({0, 30, 100, 20}, {1, 0, 0, 1});
    canvas.drawText(*font, "HP", {10, 10}, 16, Vec4(1));
    canvas.drawRect({0, 60, 100, 20}, {0, 1, 0, 1});
    canvas.drawRect({0, 90, 100, 20}, {0, 1, 0, 0});  // fully transparent: nothing to draw
    ASSERT_EQ(canvas.batches().size(), 3u);
    EXPECT_EQ(canvas.batches()[0].quadCount, 2u);
    EXPECT_EQ(canvas.batches()[1].quadCount, 2u);
    EXPECT_EQ(canvas.batches()[2].quadCount, 1u);
    EXPECT_EQ(canvas.quadCount(), 5u);
    canvas.setClip({0, 0, 50, 50});
    canvas.drawRect({0, 0, 10, 10}, Vec4(1));
    EXPECT_EQ(canvas.batches().size(), 4u) << "a new clip starts a new batch";
    canvas.clear();
    EXPECT_EQ(canvas.quadCount(), 0u);
}

TEST_F(UiTextTest, TextInARectangleIsCentred) {
    UiCanvas canvas;
    const Rect box{100, 100, 300, 80};
    canvas.drawTextInRect(*font, "NEXT LEVEL", box, 24, Vec4(1));
    Vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : canvas.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR((lo.x + hi.x) / 2, 250, 3);
    EXPECT_NEAR((lo.y + hi.y) / 2, 140, 6);
}

TEST_F(UiTextTest, RotatedImagesTurnAboutThePivot) {
    UiCanvas canvas;
    canvas.drawRotatedImage({0, 0, 10, 2}, {0, 0}, 90, nullptr, Vec4(1));
    const auto& v = canvas.vertices();
    EXPECT_NEAR(v[1].position.x, 0, 1e-4f);  // (10, 0) turned a quarter to (0, 10)
    EXPECT_NEAR(v[1].position.y, 10, 1e-4f);
}

TEST(Font, MissingFilesAreReportedByName) {
    DiagnosticCapture capture;
    EXPECT_FALSE(Font::load("/nonexistent/Nope.ttf"));
    EXPECT_TRUE(capture.has(Severity::Error, "Nope.ttf"));
    EXPECT_FALSE(Font::named("../../etc/hostname"));
    EXPECT_TRUE(capture.has(Severity::Error, "not found"));
}

}  // namespace
}  // namespace ironlap
