#include <gtest/gtest.h>

#include "platform/image/TopView.h"

namespace ironlap {
namespace {

constexpr Rgba kGround{0, 0, 0, 255};
constexpr Rgba kPaint{255, 255, 255, 255};

bool painted(const Raster& r, int x, int y) {
    return r.pixel(x, y).r == 255;
}

// 100 m by 50 m at 2 px a metre: x to the right, z up the picture.
TEST(TopViewTest, MapsTheGroundWithZUpThePicture) {
    const TopView view({-50, 0}, {50, 50}, 200, kGround);
    EXPECT_EQ(view.width(), 200);
    EXPECT_EQ(view.height(), 100);
    EXPECT_FLOAT_EQ(view.scale(), 2.0f);
    EXPECT_EQ(view.toPixel({-50, 7, 50}), Vec2(0, 0));  // heights are ignored
    EXPECT_EQ(view.toPixel({50, 0, 0}), Vec2(200, 100));
}

TEST(TopViewTest, LinesCoverTheirWidthAndRoundTheirEnds) {
    TopView view({0, 0}, {100, 100}, 100, kGround);  // 1 px a metre
    view.line({20, 0, 50}, {80, 0, 50}, 6, kPaint);  // along row 50, 3 px either side
    const Raster& r = view.raster();
    EXPECT_TRUE(painted(r, 50, 50));
    EXPECT_TRUE(painted(r, 50, 47));
    EXPECT_TRUE(painted(r, 50, 52));
    EXPECT_FALSE(painted(r, 50, 44));
    EXPECT_FALSE(painted(r, 50, 55));
    EXPECT_TRUE(painted(r, 17, 50));   // the round end reaches 3 px past the end point
    EXPECT_FALSE(painted(r, 16, 47));  // but not into the corner a square end would fill
    EXPECT_FALSE(painted(r, 10, 50));
}

TEST(TopViewTest, FillsTrianglesAndBoxesOfEitherWinding) {
    TopView view({0, 0}, {100, 100}, 100, kGround);
    view.triangle({10, 0, 90}, {30, 0, 90}, {10, 0, 70}, kPaint);
    view.triangle({60, 0, 90}, {60, 0, 70}, {80, 0, 90}, kPaint);  // the other winding
    view.box({50, 0, 25}, {0, 0, 1}, 5, 10, kPaint);               // 10 m across x, 20 m along z
    const Raster& r = view.raster();
    EXPECT_TRUE(painted(r, 12, 12));
    EXPECT_TRUE(painted(r, 62, 12));
    EXPECT_FALSE(painted(r, 28, 28));  // beyond the long edge
    EXPECT_TRUE(painted(r, 46, 66));
    EXPECT_FALSE(painted(r, 57, 75));
}

TEST(TopViewTest, SmallDiscsKeepTheirSmallestSize) {
    TopView view({0, 0}, {100, 100}, 100, kGround);
    view.disc({50, 0, 50}, 0.1f, kPaint, 3);  // a tenth of a pixel asked, 3 px drawn
    EXPECT_TRUE(painted(view.raster(), 52, 50));
    EXPECT_FALSE(painted(view.raster(), 54, 50));
}

TEST(TopViewTest, TextPaintsInsideItsBox) {
    TopView view({0, 0}, {100, 100}, 100, kGround);
    view.text({10, 10}, "IRONLAP 7", 1, kPaint);
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (painted(view.raster(), x, y)) ++(x >= 10 && y >= 10 && x < 70 && y < 20 ? inside : outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace ironlap
