// The garage scene as the game loads it: its buttons, pressed by name, buy a car, select it, pick
// an open level and load its race, where the player's car wears the chosen model and paint.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"
#include "progression/StoreController.h"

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
    ASSERT_TRUE(press(*world, "LevelMenu/StartRace"));   // refused: the lock shakes
    EXPECT_TRUE(TweenService::of(*world)->isTweening(*world->find("LevelMenu/Lock2")));
    EXPECT_EQ(settingsStore().getInt("LevelNumber", -1), -1);
    ASSERT_TRUE(press(*world, "LevelMenu/P"));
    ASSERT_TRUE(press(*world, "LevelMenu/StartRace"));
    EXPECT_EQ(settingsStore().getInt("LevelNumber"), 1);
    for (int i = 0; i < 10 && world->sceneName() != "Level1"; ++i) world->runFrame(1.0f / 60);
    ASSERT_EQ(world->sceneName(), "Level1");

    // The race dresses the player's car as chosen: the second model, the second paint, 9/10 the
    // weight.
    world->runFrame(1.0f / 60);
    const SceneObject* models = world->find("Cars/Car1/Body/Models");
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(world->find("Cars/Car1/Body/Models/Car1"), nullptr);
    const SceneObject* model = world->find("Cars/Car1/Body/Models/Car2");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->children().front()->getComponent<MeshRenderer>()->texture, "textures/paint/blue.png");
    EXPECT_FLOAT_EQ(world->find("Cars/Car1")->getComponent<RigidBody>()->mass(), 1080);
    EXPECT_FLOAT_EQ(world->find("Cars/Car2")->getComponent<RigidBody>()->mass(), 1200);
}

// Touch, mouse and keyboard reach the garage's buttons through the UI's focus: a tap on the next
// arrow browses, the arrow keys walk the car menu's buttons, Enter presses one, Escape goes back
// to the main menu.
TEST(GarageSceneTest, TouchAndKeysWorkTheGarage) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    settingsStore().setString("InCollectionCar1", "True");
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({3, false}, &input);
    ASSERT_TRUE(world->loadSceneNow("Store"));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world->runFrame(1.0f / 60);
    };
    frames(2);
    const StoreController* garage = world->findComponent<StoreController>();
    ASSERT_NE(garage, nullptr);

    const ScreenRect next = world->find("StoreMenu/Next")->getComponent<Button>()->screenRect();
    input->tapAt(UiScreen::of(*world).toScreen({next.x + next.width / 2, next.y + next.height / 2}));
    frames(2);
    EXPECT_EQ(garage->ind, 1);

    const SceneObject& storeMenu = *world->find("StoreMenu");
    input->tap("tab");
    frames(2);
    const Widget* first = UiSystem::of(*world)->focused();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object().isDescendantOf(storeMenu));
    input->tap("down");
    frames(2);
    ASSERT_NE(UiSystem::of(*world)->focused(), first);
    EXPECT_TRUE(UiSystem::of(*world)->focused()->object().isDescendantOf(storeMenu));

    input->tap("escape");
    frames(10);
    EXPECT_EQ(world->sceneName(), "MainMenu");
}

}  // namespace
}  // namespace ironlap
