#include "HudFixture.h"
#include "platform/render/Camera.h"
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
        bar.send("SetTarget", &carObject);
    }
};

TEST_F(UnitHudTest, TheBarFollowsItsCarOnTheScreenAndHidesBehindTheCamera) {
    carObject.transform().setPosition(Vec3(0, 0, 20));  // straight ahead, below the bar's height
    frames(1);
    const Vec3 centre = bar.transform().position();
    EXPECT_NEAR(centre.x, 640, 1) << "in the middle of the reference screen";
    EXPECT_LT(centre.y, 360) << "above the middle: the bar is 2.2 m up, the camera at the car's height";
    carObject.transform().setPosition(Vec3(5, 0, 20));
    frames(1);
    EXPECT_GT(bar.transform().position().x, 700) << "the car moved right";
    carObject.transform().setPosition(Vec3(0, 0, -20));
    frames(1);
    EXPECT_LT(bar.transform().position().x, -1000) << "behind the camera: off the screen";

    bar.send("Deactivate");
    EXPECT_FALSE(hud->shown());
    hud->Activate();  // (a hidden object gets no messages: the health shows it directly)
    EXPECT_TRUE(hud->shown());
}

}  // namespace
}  // namespace ironlap::testing
