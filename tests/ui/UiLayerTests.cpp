#include "HudFixture.h"
#include "platform/render/UiCanvas.h"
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
    Sprite& box(const std::string& name, Vec2 centre, Vec2 size, Vec4 colour) {
        Sprite& s = at(name, centre).addComponent<Sprite>();
        s.width = size.x;
        s.height = size.y;
        s.color = colour;
        return s;
    }
};

TEST_F(UiLayerTest, ReferenceScreenScalesByHeightOnWideScreensAndByWidthOnNarrowOnes) {
    struct Case {
        Vec2 screen;
        Vec2 topLeft;      // where the reference screen's top-left corner lands (px, y up)
        Vec2 bottomRight;  // and its bottom-right one
    };
    for (const Case c : {Case{{1280, 720}, {0, 720}, {1280, 0}}, Case{{1920, 1080}, {0, 1080}, {1920, 0}},
                         Case{{2340, 1080}, {210, 1080}, {2130, 0}},  // a long phone: gaps at the sides
                         Case{{1024, 768}, {0, 672}, {1024, 96}}}) {  // 4:3: gaps above and below
        const ReferenceScreen m = ReferenceScreen::forScreen(c.screen);
        EXPECT_EQ(m.toScreen({0, 0}), c.topLeft) << c.screen.x << " x " << c.screen.y;
        EXPECT_EQ(m.toScreen({1280, 720}), c.bottomRight) << c.screen.x << " x " << c.screen.y;
        const Vec2 back = m.toReference(m.toScreen({321, 77}));
        EXPECT_NEAR(back.x, 321, 1e-3f);
        EXPECT_NEAR(back.y, 77, 1e-3f);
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
    const std::vector<Vec2> rect = quadsIn(Vec4(0, 1, 0, 0.25f));
    ASSERT_EQ(rect.size(), 4u) << "colour alpha times the element's alpha";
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
    canvas.setScreenSize({1280, 720});
    layer->draw(list, canvas);
    ASSERT_EQ(canvas.vertices().size(), 4u);
    const Vec2 middle = centreOf({canvas.vertices()[0].position, canvas.vertices()[2].position});
    EXPECT_NEAR(middle.x, 100, 1e-3f);
    EXPECT_NEAR(middle.y, 620 + 25, 1e-3f);
}

TEST_F(UiLayerTest, MissingSpriteIsReportedOnceAndSkipped) {
    box("Broken", {100, 100}, {40, 40}, Vec4(1)).spriteName = "textures/NoSuchPicture.png";
    box("Fine", {300, 100}, {40, 40}, Vec4(1, 0, 0, 1));
    frames(3);
    EXPECT_EQ(diagnostics->count(Severity::Error, "NoSuchPicture"), 1);
    EXPECT_EQ(drawn.size(), 4u) << "only the plain rect";
}

TEST_F(UiLayerTest, InstallsOnceAndNeedsARenderer) {
    EXPECT_EQ(UiLayer::install(world), layer);
    World bare;
    EXPECT_EQ(UiLayer::install(bare), nullptr);
    EXPECT_TRUE(diagnostics->has(Severity::Warning, "no render system"));
}

}  // namespace
}  // namespace ironlap::testing
