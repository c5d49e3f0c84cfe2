/*
 * Places elements in 1280 x 720 reference coordinates, runs a frame and reads back the corners of
 * the quads that were drawn. Quads are looked up by colour, so elements checked in the same test
 * need colours of their own. The layer is also asked directly about touches, and once draws a
 * hand-made list into a separate canvas. Expected positions are in screen pixels with y up, while
 * the elements are placed with y down.
 */
#include "HudFixture.h"
#include "platform/render/UiCanvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiDrawList.h"
#include "ui/ReferenceScreen.h"

namespace ironlap::testing {
namespace {

class UiLayerTest : public HudTest {
protected:
    SceneObject& at(const std::string& name, Vec2 centre) {
        SceneObject& o = world.createObject(name);
        o.transform().setLocalPosition(Vec3(centre, 0));
        return o;
    }
    // Returns the live component, so a test can still set its anchor, alpha or sprite before the
    // first frame draws it.
    Sprite& box(const std::string& name, Vec2 centre, Vec2 size, Vec4 colour) {
        Sprite& s = at(name, centre).addComponent<Sprite>();
        s.width = size.x;
        s.height = size.y;
        s.color = colour;
        return s;
    }
};

TEST_F(UiLayerTest, AnchoredElementsKeepToTheirEdgesOnEveryScreenShape) {
    Sprite& topLeft = box("Speedometer", {50, 50}, {40, 40}, Vec4(1, 0, 0, 1));
    topLeft.anchor = UiAnchor::TopLeft;
    Sprite& bottomRight = box("Nitro", {1230, 670}, {40, 40}, Vec4(0, 0, 1, 1));
    bottomRight.anchor = UiAnchor::BottomRight;
    // It has no anchor of its own. At 1230 - 100 = 1130 it lies 150 reference px from the right
    // edge and must keep that distance through its parent's anchor.
    SceneObject& gauge = world.createObject("Gauge", &bottomRight.object());  // follows its parent
    gauge.transform().setLocalPosition({-100, 0, 0});
    Sprite& follower = gauge.addComponent<Sprite>();
    follower.width = follower.height = 20;
    follower.color = Vec4(1, 0, 1, 1);
    box("Countdown", {640, 360}, {40, 40}, Vec4(0, 1, 0, 1));  // no anchor: stays centred
    // Centred at y 700 and 40 high, it covers 680 to 720, so it touches the bottom edge of the
    // reference screen.
    Sprite& banner = box("Banner", {640, 700}, {1280, 40}, Vec4(1, 1, 0, 1));
    banner.anchor = UiAnchor::StretchBottom;
    Button& pause = at("Pause", {1230, 50}).addComponent<Button>();
    pause.anchor = UiAnchor::TopRight;
    pause.width = pause.height = 60;

    for (const Vec2 size :
         {Vec2(1280, 720), Vec2(800, 450), Vec2(1920, 1080), Vec2(1200, 540), Vec2(1024, 768)}) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        screen->setScreenSize(size);
        frames(1);
        // The smaller ratio keeps the whole reference screen visible. 1200 x 540 gives min(0.75,
        // 0.9375) = 0.75, so the bottom right box is centred at (1162.5, 37.5); 1024 x 768 gives
        // 0.8, set by the width.
        const float s = std::min(size.y / 720, size.x / 1280);
        const auto near = [](Vec2 a, Vec2 b) {
            return glm::all(glm::lessThan(glm::abs(a - b), Vec2(0.01f)));
        };
        EXPECT_PRED2(near, centreOf(quadsIn(Vec4(1, 0, 0, 1))), Vec2(50 * s, size.y - 50 * s));
        EXPECT_PRED2(near, centreOf(quadsIn(Vec4(0, 0, 1, 1))), Vec2(size.x - 50 * s, 50 * s));
        EXPECT_PRED2(near, centreOf(quadsIn(Vec4(1, 0, 1, 1))), Vec2(size.x - 150 * s, 50 * s));
        EXPECT_PRED2(near, centreOf(quadsIn(Vec4(0, 1, 0, 1))), size * 0.5f);
        const std::vector<Vec2> strip = quadsIn(Vec4(1, 1, 0, 1));
        ASSERT_EQ(strip.size(), 4u);
        EXPECT_PRED2(near, strip[0], Vec2(0, 0)) << "the banner spans the bottom edge";
        // Corners 0 and 2 are opposite ones. On 1200 x 540 plain scaling would make the banner
        // 1280 * 0.75 = 960 px wide, so only stretching reaches 1200.
        EXPECT_PRED2(near, strip[2], Vec2(size.x, 40 * s));
        EXPECT_TRUE(layer->isPointerOver({size.x - 50 * s, size.y - 50 * s}))
            << "touches find anchored buttons";
        // The button reaches 30 reference px from its centre; this point is 50 away on the left.
        EXPECT_FALSE(layer->isPointerOver({size.x - 100 * s, size.y - 50 * s}));
        const Vec2 back =
            ReferenceScreen::forScreen(size).toUi(ReferenceScreen::forScreen(size).toScreen({321, 77}));
        EXPECT_PRED2(near, back, Vec2(321, 77));
    }
}

TEST_F(UiLayerTest, LabelInTheMiddleOfTheReferenceScreenIsDrawnInTheMiddleOfTheRealOne) {
    Label& label = at("Middle", {640, 360}).addComponent<Label>();
    label.text = "3";
    label.fontSize = 40;
    label.color = Vec4(1, 0.5f, 0, 1);
    frames(1);
    const std::vector<Vec2> glyph = quadsIn(label.color);
    ASSERT_EQ(glyph.size(), 4u) << "one glyph, drawn with the real font";
    const Vec2 centre = centreOf(glyph);
    EXPECT_NEAR(centre.x, 960, 2);
    // The allowance is 9 px, because a digit does not fill its line evenly above and below.
    EXPECT_NEAR(centre.y, 540, 0.15f * 60) << "centred on the block's line height, not the digit";
    const Vec2 size = glyph[2] - glyph[0];
    EXPECT_GT(size.y, 0.6f * 60) << "the 40 px font is scaled to 60 px";
    EXPECT_LT(size.y, 60.0f);
}

TEST_F(UiLayerTest, RectsAndSpritesAreScaledFadedAndTurned) {
    Sprite& plain = box("Plain", {640, 360}, {100, 50}, Vec4(0, 1, 0, 0.5f));
    plain.alpha = 0.5f;
    box("Dot", {100, 100}, {40, 40}, Vec4(0, 0, 1, 1)).spriteName = "softDot";
    frames(1);
    // 0.5 * 0.5 = 0.25. The quad is found by this product, so a wrong alpha shows up as an empty
    // result.
    const std::vector<Vec2> rect = quadsIn(Vec4(0, 1, 0, 0.25f));
    ASSERT_EQ(rect.size(), 4u) << "colour alpha times the element's alpha";
    // 100 x 50 becomes 150 x 75 round (960, 540): 960 - 75 = 885 and 540 - 37.5 = 502.5.
    EXPECT_EQ(rect[0], Vec2(885, 502.5f));
    EXPECT_EQ(rect[2], Vec2(1035, 577.5f));
    EXPECT_EQ(centreOf(quadsIn(Vec4(0, 0, 1, 1))), Vec2(150, 1080 - 150));

    // A bar from (100, 100) 50 px to the right, turned 90° about its left end, points up.
    UiDrawList list;
    UiDrawItem bar;
    bar.rect = {100, 95, 50, 10};
    bar.rotation = 90;
    bar.pivot = {100, 100};
    list.add(bar);
    UiCanvas canvas;
    // At the reference size the scale is 1, which leaves only the rotation and the flip of y to
    // check.
    canvas.setScreenSize({1280, 720});
    layer->draw(list, canvas);
    ASSERT_EQ(canvas.vertices().size(), 4u);
    const Vec2 middle = centreOf({canvas.vertices()[0].position, canvas.vertices()[2].position});
    EXPECT_NEAR(middle.x, 100, 1e-3f);
    // The pivot's y of 100 flips to 720 - 100 = 620, and the middle of the 50 px bar lies 25 px
    // above it.
    EXPECT_NEAR(middle.y, 620 + 25, 1e-3f);
}

TEST_F(UiLayerTest, MissingSpriteIsReportedOnceAndSkipped) {
    box("Broken", {100, 100}, {40, 40}, Vec4(1)).spriteName = "textures/NoSuchPicture.png";
    box("Fine", {300, 100}, {40, 40}, Vec4(1, 0, 0, 1));
    // Several frames, so that an error raised on every draw would be counted three times.
    frames(3);
    EXPECT_EQ(diagnostics->count(Severity::Error, "NoSuchPicture"), 1);
    EXPECT_EQ(drawn.size(), 4u) << "only the plain rect";
}

TEST_F(UiLayerTest, InstallsOnceAndNeedsARenderer) {
    // The fixture's world already has its layer, so a second install must hand back that one.
    EXPECT_EQ(UiLayer::install(world), layer);
    World bare;
    EXPECT_EQ(UiLayer::install(bare), nullptr);
    EXPECT_TRUE(diagnostics->has(Severity::Warning, "no render system"));
}

}  // namespace
}  // namespace ironlap::testing
