// The garage scene as the game loads it: its buttons, pressed by name, buy a car, select it, pick
// an open level and load its race; the back button goes to the main menu.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ironlap {
namespace {

bool press(World& world, const char* path) {
    SceneObject* o = world.find(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    return b && b->click();
}

TEST(GarageSceneTest, BuyASecondCarSelectItAndStartTheFirstLevel) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    settingsStore().setString("InCollectionCar1", "True");
    settingsStore().setInt("Coins", 70);
    DiagnosticCapture capture;
    auto world = makeHeadlessWorld({3, false}, nullptr);
    ASSERT_TRUE(world->loadSceneNow("Store"));
    world->runFrame(1.0f / 60);
    EXPECT_EQ(capture.count(Severity::Error, ""), 0);
    const Label* select = world->find("StoreMenu/Select")->getComponent<Label>();
    EXPECT_EQ(select->text, "START RACE");
    EXPECT_EQ(world->find("TopBar/Coins/Balance")->getComponent<Label>()->text, "70");

    ASSERT_TRUE(press(*world, "StoreMenu/Next"));
    EXPECT_EQ(select->text, "BUY");
    EXPECT_EQ(world->find("StoreMenu/Price")->getComponent<Label>()->text, "60");
    ASSERT_TRUE(press(*world, "StoreMenu/Select"));
    EXPECT_EQ(settingsStore().getInt("Coins"), 10);
    EXPECT_EQ(settingsStore().getString("InCollectionCar2"), "True");
    ASSERT_TRUE(press(*world, "StoreMenu/NextColour"));
    EXPECT_EQ(settingsStore().getInt("MyColour"), 1);
    ASSERT_TRUE(press(*world, "StoreMenu/Select"));
    EXPECT_EQ(settingsStore().getInt("SelectedCar"), 1);
    world->runFrame(1.0f / 60);
    ASSERT_NE(world->find("LevelMenu"), nullptr);
    EXPECT_EQ(world->find("StoreMenu"), nullptr);  // hidden

    ASSERT_TRUE(press(*world, "LevelMenu/N"));
    EXPECT_NE(world->find("LevelMenu/Lock2"), nullptr);  // level 2 not open yet
    ASSERT_TRUE(press(*world, "LevelMenu/P"));
    ASSERT_TRUE(press(*world, "LevelMenu/StartRace"));
    EXPECT_EQ(settingsStore().getInt("LevelNumber"), 1);
    for (int i = 0; i < 10 && world->sceneName() != "Level1"; ++i) world->runFrame(1.0f / 60);
    EXPECT_EQ(world->sceneName(), "Level1");
}

}  // namespace
}  // namespace ironlap
