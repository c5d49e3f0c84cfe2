/*
 * Points a health bar at a car, moves the car in front of and behind a camera, and checks where
 * the bar lands, its scale, visibility and colour after each frame. The bar's position is in
 * reference pixels with y down, so a smaller y is higher up.
 */
#include "HudFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/ProgressBar.h"
#include "ui/UnitHUD.h"

namespace ironlap::testing {
namespace {

class UnitHudTest : public HudTest {
protected:
    SceneObject& eye = world.createObject("MainCamera");
    SceneObject& carObject = world.createObject("Car");
    SceneObject& bar = world.createObject("HealthBar");
    UnitHUD* hud = nullptr;

    UnitHudTest() {
        eye.addComponent<Camera>();
        hud = &bar.addComponent<UnitHUD>();
        // Sent after the component is added, since a message reaches only what is already on the
        // object.
        bar.send("SetTarget", &carObject);
    }
};

TEST_F(UnitHudTest, TheBarFollowsItsCarOnTheScreenAndHidesBehindTheCamera) {
    // Added after the UnitHUD, which therefore has to find it later than its own creation.
    ProgressBar& slider = bar.addComponent<ProgressBar>();
    carObject.transform().setPosition(Vec3(0, 0, 20));  // straight ahead, below the bar's height
    frames(1);
    const Vec3 centre = bar.transform().position();
    EXPECT_NEAR(centre.x, 640, 1) << "in the middle of the reference screen";
    EXPECT_LT(centre.y, 360) << "above the middle: the bar is 2.2 m up, the camera at the car's height";
    EXPECT_EQ(centre.x, std::round(centre.x)) << "snapped to whole px";
    // The distance is sqrt(2.2² + 20²) = 20.12 m, which gives a scale of 1 - 20.12 / 150 = 0.866.
    EXPECT_NEAR(bar.transform().localScale().x, 1 - glm::length(Vec3(0, 2.2f, 20)) / 150, 1e-4f);
    carObject.transform().setPosition(Vec3(5, 0, 20));
    frames(1);
    EXPECT_GT(bar.transform().position().x, 700) << "the car moved right";
    // Dividing by a negative depth would still put this point on the screen, mirrored, so the
    // depth needs a check of its own.
    carObject.transform().setPosition(Vec3(0, 0, -20));
    frames(1);
    EXPECT_FALSE(hud->onScreen()) << "behind the camera";
    EXPECT_FALSE(slider.isVisible());
    carObject.transform().setPosition(Vec3(0, 0, 20));
    frames(1);
    EXPECT_TRUE(slider.isVisible()) << "back in view";

    bar.send("Deactivate");
    EXPECT_FALSE(hud->shown());
    hud->Activate();  // (a hidden object gets no messages: the health shows it directly)
    EXPECT_TRUE(hud->shown());
}

TEST_F(UnitHudTest, TheBarIsWhiteWhenFullAndOrangeAtHalfAndRecolouredOnlyOnAChange) {
    hud->orangeColor = Vec4(1, 0.5f, 0, 1);
    ProgressBar& slider = bar.addComponent<ProgressBar>();
    carObject.transform().setPosition(Vec3(0, 0, 20));
    frames(1);
    EXPECT_EQ(slider.barColor, Vec4(1)) << "full";
    slider.setValue(0.5f);
    frames(1);
    EXPECT_EQ(slider.barColor, hud->orangeColor) << "half";
    EXPECT_EQ(hud->colourAt(0.75f), glm::mix(hud->orangeColor, Vec4(1), 0.5f));
    // Each half of the range has its own blend. 0.25 is midway between the empty end, white here,
    // and orange, so it gives (1, 0.75, 0.5, 1), the same as 0.75 does.
    EXPECT_EQ(hud->colourAt(0.25f), glm::mix(Vec4(1), hud->orangeColor, 0.5f));
    slider.barColor = Vec4(0, 0, 1, 1);  // not the bar's doing: left until the value changes
    frames(1);
    // A bar recoloured every frame would be orange again here.
    EXPECT_EQ(slider.barColor, Vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace ironlap::testing
