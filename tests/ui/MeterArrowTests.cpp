#include <algorithm>

#include "HudFixture.h"
#include "platform/ui/UiDrawList.h"
#include "ui/MeterArrow.h"

namespace ironlap::testing {
namespace {

class MeterArrowTest : public HudTest {
protected:
    SceneObject& arrowObject = world.createObject("ArrowOffset");
    MeterArrow& arrow = arrowObject.addComponent<MeterArrow>();

    MeterArrowTest() { arrowObject.transform().setLocalPosition({1130, 420, 0}); }

    /// The needle's item: the rect drawn in the needle's colour.
    UiDrawItem needle() const {
        for (const UiDrawItem& item : buildUiDrawList(world).items)
            if (item.kind == UiDrawKind::Rect && item.color == arrow.needleColor) return item;
        ADD_FAILURE() << "no needle drawn";
        return {};
    }
};

TEST_F(MeterArrowTest, NeedleTurnsFrom140DegreesDownToMinus80AtTheEndOfTheDial) {
    struct Case {
        float speed;
        float angle;
    };
    for (const Case c : {Case{0, 140}, Case{110, 30}, Case{140, 0}, Case{219, -79}, Case{220, -80},
                         Case{500, -80}, Case{-5, 140}}) {
        arrow.SetSpeed(c.speed);
        EXPECT_NEAR(arrow.needleAngle(), c.angle, 1e-3f) << "speed " << c.speed;
        const Vec3 euler = arrowObject.transform().localEulerAngles();
        EXPECT_NEAR(std::min(euler.x, 360 - euler.x), 0, 1e-3f);
        EXPECT_NEAR(std::min(euler.y, 360 - euler.y), 0, 1e-3f);
    }
    arrow.maxIndicationValue = 100;
    arrow.SetSpeed(180);
    EXPECT_NEAR(arrow.needleAngle(), 40, 1e-3f) << "the authored end of the dial";
}

TEST_F(MeterArrowTest, PlayersCarDrivesTheNeedleWithHalfItsSpeed) {
    SimpleVehicle& player = car("Player");
    player.showSpeed = true;
    SimpleVehicle& bot = car("Bot", false);
    bot.carSpeed = 300;  // a bot does not show its speed
    frames(1);
    EXPECT_NEAR(arrow.needleAngle(), 140, 1e-3f);
    player.carSpeed = 200;  // no body: the speed stays as set
    frames(1);
    EXPECT_NEAR(arrow.needleAngle(), 40, 1e-3f);
}

TEST_F(MeterArrowTest, NeedleIsDrawnTurnedAboutTheDialsCentre) {
    frames(1);  // started: the needle rests at zero
    arrow.SetSpeed(100);
    const UiDrawItem item = needle();
    EXPECT_NEAR(item.rotation, arrow.needleRestAngle + 40, 1e-3f);
    EXPECT_EQ(item.pivot, Vec2(1130, 420));
    EXPECT_LT(item.rect.x, 1130.0f) << "a short tail behind the pivot";
    EXPECT_GT(item.rect.x + item.rect.width, 1130 + 0.7f * 100);

    // Ticks run from the zero mark (lower left) clockwise to the end mark (lower right).
    std::vector<float> ticks;
    for (const UiDrawItem& i : buildUiDrawList(world).items)
        if (i.color == arrow.tickColor) ticks.push_back(i.rotation);
    ASSERT_EQ(ticks.size(), 12u) << "every 20 from 0 to 220";
    EXPECT_NEAR(ticks.front(), 200, 1e-3f);
    EXPECT_NEAR(ticks.back(), -20, 1e-3f);

    // On the 1920 x 1080 screen (1.5 px per reference px, y up) the needle turned to 100° points
    // up and a little to the left of the pivot.
    frames(1);
    const std::vector<Vec2> corners = quadsIn(arrow.needleColor);
    ASSERT_EQ(corners.size(), 8u) << "the needle, then the hub";
    const Vec2 pivot(1130 * 1.5f, 1080 - 420 * 1.5f);
    const Vec2 middle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    const Vec2 towards = glm::normalize(middle - pivot);
    EXPECT_NEAR(towards.x, std::cos(100 * kDegToRad), 1e-3f);
    EXPECT_NEAR(towards.y, std::sin(100 * kDegToRad), 1e-3f);
    EXPECT_NEAR(glm::distance(corners[0], corners[1]), 0.96f * 100 * 1.5f, 1e-2f) << "the needle's length";
}

TEST_F(MeterArrowTest, RestsAtZeroUntilTheCarSpeaksAndWarnsWhenTheCarCannotFindIt) {
    arrowObject.transform().setLocalEulerAngles({0, 0, 10});
    world.createObject("Speedo").addComponent<MeterArrow>();
    frames(1);
    EXPECT_NEAR(arrow.needleAngle(), 140, 1e-3f);
    EXPECT_EQ(diagnostics->count(Severity::Warning, "MeterArrow on 'Speedo'"), 1);
    EXPECT_EQ(diagnostics->count(Severity::Warning, "MeterArrow"), 1);
}

}  // namespace
}  // namespace ironlap::testing
