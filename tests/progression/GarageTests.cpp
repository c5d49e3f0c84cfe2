// The garage in a small world built in code: browsing, buying and selecting cars, the shared
// colour, the level select and starting a race, the video reward, a garage without cars; and the
// player's car dressed in the race with the chosen model, paint and weight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RaceAdverts.h"
#include "platform/engine/Diagnostics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "progression/CarsCustomization.h"
#include "progression/CustomCars.h"
#include "progression/MenuBarsController.h"
#include "progression/ShopItemParams.h"
#include "progression/StoreController.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

/// Stands in for the pop-up and the loading fade: records what it was asked by name.
class ScreenProbe : public Component {
public:
    // Keeps each message in the order received, so a test can compare the whole list and notice an
    // extra pop-up as well as a missing one.
    std::vector<std::string> texts;
    int loadLevel = 0;
    int levelLoaded = 0;
    void MyText(std::string text) { texts.push_back(std::move(text)); }
    void LoadLevel() { ++loadLevel; }
    void LevelLoaded() { ++levelLoaded; }
    // The garage holds this probe only as a scene object and reaches it by these strings, so they
    // have to match the names it sends.
    static void describe(ComponentType<ScreenProbe>& t) {
        t.name("ScreenProbe")
            .message("MyText", &ScreenProbe::MyText)
            .message("LoadLevel", &ScreenProbe::LoadLevel)
            .message("LevelLoaded", &ScreenProbe::LevelLoaded);
    }
};

// Takes the place of the adverts and notes which calls arrive and in what order; nothing is shown.
// Its calls are virtual overrides, so unlike ScreenProbe it registers no messages. The fixture
// creates it before any garage exists, and garage() does not wire it to the shop.
class AdvertsProbe : public RaceAdverts {
public:
    std::vector<std::string> calls;
    void HideBannerAd() override { calls.push_back("HideBannerAd"); }
    void ShowBannerAd_Bottom() override { calls.push_back("ShowBannerAd_Bottom"); }
    void ShowRewardedAd() override { calls.push_back("ShowRewardedAd"); }
    static void describe(ComponentType<AdvertsProbe>& t) { t.name("AdvertsProbe"); }
};

// Three paints, so colour indexes wrap at 3: 0 is white, 1 is checker and 2 is softDot.
const std::vector<std::string> kPaints{"white", "checker", "softDot"};

/// A model with a painted body as its first child.
void addBody(World& w, SceneObject& model) {
    // The painted part has to be created first, since the tests read the paint from the model's
    // first child.
    w.createObject("Paint", &model).addComponent<MeshRenderer>().mesh = "box";
    w.createObject("Details", &model).addComponent<MeshRenderer>();
}

// Holds the probes and the two menus that a garage is wired to. They belong to the fixture's world
// and outlive a single garage, so a test may build several in turn.
class GarageTest : public RaceTest {
protected:
    ScreenProbe& screens = world.createObject("Screens").addComponent<ScreenProbe>();
    AdvertsProbe& ads = world.createObject("Ads").addComponent<AdvertsProbe>();
    SceneObject& storeMenu = world.createObject("StoreMenu");
    SceneObject& levelMenu = world.createObject("LevelMenu");

    /// A garage of `prices.size()` cars "Car1".. with these prices, and four level cards.
    StoreController& garage(const std::vector<int>& prices) {
        // Wires by hand the references a scene file would otherwise supply. Settings such as
        // coins, colour and the selected car have to be stored before this is called, because the
        // garage reads them when it starts, in the frame at the end.
        SceneObject& o = world.createObject("Garage");
        StoreController& shop = o.addComponent<StoreController>();
        for (size_t i = 0; i < prices.size(); ++i) {
            SceneObject& model = world.createObject("Car" + std::to_string(i + 1));
            addBody(world, model);
            CustomCars& c = model.addComponent<CustomCars>();
            c.MyColours = kPaints;
            c.MyPrice = prices[i];
            // The two lists run in parallel: the same index gives a car and its details panel.
            shop.CarsToDisplay.emplace_back(&c);
            shop.CarsDetails.emplace_back(&world.createObject("Details" + std::to_string(i + 1), &storeMenu));
        }
        shop.status.reset(&storeMenu.addComponent<Label>());
        shop.Lock1.reset(&world.createObject("Lock1", &storeMenu));
        shop.PriceTag.reset(&world.createObject("PriceTag", &storeMenu));
        shop.Price.reset(&world.createObject("Price", &storeMenu).addComponent<Label>());
        shop.TotalCoins.reset(&world.createObject("Coins").addComponent<Label>());
        // The pop-up and the loading fade are one probe here, so texts and fade calls end up in
        // the same record.
        shop.Notify.reset(&screens.object());
        shop.loading.reset(&screens.object());
        shop.StoreMenu.reset(&storeMenu);
        shop.LevelMenu.reset(&levelMenu);
        // Starts closed, so a test can see Select() open it.
        levelMenu.setActive(false);
        for (int i = 1; i <= 4; ++i)
            shop.Levels.emplace_back(&world.createObject("Level" + std::to_string(i), &levelMenu));
        shop.N.reset(&world.createObject("N", &levelMenu));
        shop.P.reset(&world.createObject("P", &levelMenu));
        shop.Lock2.reset(&world.createObject("Lock2", &levelMenu));
        // Lets the new components start, so the caller gets a garage that already shows its first
        // state.
        frames(1);
        return shop;
    }

    // Reads the texture of the model's first child, the painted part made by addBody(). The car
    // index has to be within the list.
    static std::string paintOf(const StoreController& shop, int car) {
        const SceneObject& model = shop.CarsToDisplay[static_cast<size_t>(car)]->object();
        return model.children().front()->getComponent<MeshRenderer>()->texture;
    }
    // Looks only at the object's own switch and not at its parents, so level cards can be checked
    // even while the level menu around them is closed.
    static bool shown(const Ref<SceneObject>& o) { return o->activeSelf(); }
    static std::string statusOf(const StoreController& shop) { return shop.status->text; }
};

TEST_F(GarageTest, AFreshGarageShowsTheFirstCarOwnedAndBrowsesToCarsForSale) {
    settingsStore().setString("InCollectionCar1", "True");  // the main menu writes it at every start
    StoreController& shop = garage({0, 60, 250, 600});
    EXPECT_EQ(screens.levelLoaded, 1);  // the fade the main menu put up goes away
    EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowBannerAd_Bottom"});
    EXPECT_EQ(shop.TotalCoins->text, "0");
    EXPECT_EQ(shop.ActiveCar.get(), shop.CarsToDisplay[0].get());
    EXPECT_EQ(statusOf(shop), "START RACE");
    EXPECT_FALSE(shown(shop.Lock1) || shown(shop.PriceTag));
    EXPECT_TRUE(shop.CarsToDisplay[0]->object().activeSelf());
    EXPECT_FALSE(shop.CarsToDisplay[1]->object().activeSelf());
    EXPECT_TRUE(shown(shop.CarsDetails[0]));
    EXPECT_FALSE(shown(shop.CarsDetails[3]));

    shop.Next();
    EXPECT_EQ(shop.ind, 1);
    EXPECT_FALSE(shop.CarsToDisplay[0]->object().activeSelf());
    EXPECT_FALSE(shown(shop.CarsDetails[0]));
    EXPECT_TRUE(shown(shop.CarsDetails[1]));
    EXPECT_EQ(statusOf(shop), "BUY");
    EXPECT_TRUE(shown(shop.Lock1) && shown(shop.PriceTag));
    EXPECT_EQ(shop.Price->text, "60");

    // The first step goes from 1 to 0, the second wraps round to 3.
    shop.Previous();
    shop.Previous();  // from the first car to the last
    EXPECT_EQ(shop.ind, 3);
    EXPECT_EQ(shop.Price->text, "600");
    shop.Next();
    EXPECT_EQ(shop.ind, 0);
}

TEST_F(GarageTest, BuyingTakesThePriceOnlyWhenTheCoinsSufficeAndSelectingOpensTheLevels) {
    struct Case {
        int coins;
        const char* popup;
        int coinsAfter;
        bool owned;
    };
    // One coin short, exactly enough, and more than enough. With a price of 60 the purses end at
    // 59, 0 and 40.
    for (const Case c : {Case{59, "LESS COINS", 59, false}, Case{60, "PURCHASED", 0, true},
                         Case{100, "PURCHASED", 40, true}}) {
        SCOPED_TRACE(c.coins);
        // Each turn needs an empty store; otherwise the car bought with 60 coins would already be
        // owned in the turn with 100, and Select() would choose it instead of buying it.
        settingsStore().deleteAll();
        settingsStore().setInt("Coins", c.coins);
        screens.texts.clear();
        StoreController& shop = garage({0, 60});
        // Moves on to the second car, the one that costs 60.
        shop.Next();
        shop.Select();
        EXPECT_EQ(screens.texts, std::vector<std::string>{c.popup});
        EXPECT_EQ(stored("Coins"), c.coinsAfter);
        EXPECT_EQ(shop.TotalCoins->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(settingsStore().getString("InCollectionCar2", "") == "True", c.owned);
        EXPECT_EQ(statusOf(shop), c.owned ? "START RACE" : "BUY");
        EXPECT_FALSE(levelMenu.activeSelf());
        // The default of -1 is a value no selection stores, so getting it back means that nothing
        // was written.
        EXPECT_EQ(stored("SelectedCar", -1), -1);  // buying does not select
        if (c.owned) {
            shop.Select();  // now owned: selected, and on to the level menu
            EXPECT_EQ(stored("SelectedCar"), 1);
            EXPECT_TRUE(levelMenu.activeSelf());
            EXPECT_FALSE(storeMenu.activeSelf());
            EXPECT_FALSE(shop.CarsToDisplay[1]->object().activeSelf());
        }
        // Removes this turn's garage and reopens the store menu, which the second Select() closed,
        // so the next turn starts from the same state. The frame lets the destruction take effect.
        world.destroy(shop.object());
        storeMenu.setActive(true);
        frames(1);
    }
}

TEST_F(GarageTest, OneColourIndexDressesEveryCarAndWraps) {
    settingsStore().setInt("MyColour", 4);  // past the three paints: wraps to 1
    StoreController& shop = garage({0, 60});
    EXPECT_EQ(paintOf(shop, 0), "checker");
    // From 1 the steps lead to 2 and then wrap to 0, and the new index is stored. The third step,
    // further down, leads back to 1.
    shop.NextColour();
    shop.NextColour();
    EXPECT_EQ(stored("MyColour"), 0);
    EXPECT_EQ(paintOf(shop, 0), "white");
    shop.NextColour();
    shop.Next();  // the next model shows the same colour
    EXPECT_EQ(paintOf(shop, 1), "checker");
    // The second car was never recoloured itself; it took over the shared index when it was shown.
    EXPECT_EQ(shop.CarsToDisplay[1]->ind, 1);
}

TEST_F(GarageTest, EveryCarsPanelShowsTheUpgradeItemsAsStored) {
    StoreController& shop = garage({0, 60});
    std::vector<ShopItemParams*> items;
    std::vector<ProgressBar*> bars;
    // Builds the same upgrade once for each car's panel. The two items are separate components
    // with the same name, so what one stores has to show on the other.
    for (const Ref<SceneObject>& panel : shop.CarsDetails) {
        SceneObject& item = world.createObject("Turbo", panel.get());
        ShopItemParams& turbo = item.addComponent<ShopItemParams>();
        turbo.itemName = "Turbo";
        turbo.effectValue = 60;
        turbo.check.reset(&world.createObject("Check", &item));
        MenuBarsController& panelBars = panel->addComponent<MenuBarsController>();
        panelBars.accelerationSlider.reset(&panel->addComponent<ProgressBar>());
        panelBars.basicAccell = 300;
        turbo.barsController.reset(&panelBars);
        items.push_back(&turbo);
        bars.push_back(panelBars.accelerationSlider.get());
    }
    shop.CarsDetails[1]->setActive(true);  // both panels started, as after browsing there and back
    frames(1);
    // Closed again before the click, so the second panel misses the change as it happens and has
    // to catch up from the store when Next() opens it.
    shop.CarsDetails[1]->setActive(false);
    items[0]->OnClick();  // on the first car's panel
    shop.Next();          // the second car's panel shows it switched on, and its bar raised
    EXPECT_TRUE(items[1]->isActivated);
    EXPECT_TRUE(items[1]->check->activeSelf());
    // The basic 300 plus the item's 60 makes 360, and a full bar stands for 420, so the value is
    // about 0.857.
    EXPECT_FLOAT_EQ(bars[1]->value, 360.0f / 420.0f);
    // Clicking an active item takes its effect away again, so the stored bonus returns to 0, even
    // though it was switched on from the other car's panel.
    items[1]->OnClick();  // off again, once
    EXPECT_EQ(stored("Acceleration"), 0);
}

TEST_F(GarageTest, OnlyOpenLevelsStartAndTheArrowsKeepTheCardInRange) {
    // One level won opens levels 1 and 2. Cards are counted from 0, so S is one less than the
    // level number.
    settingsStore().setInt("WinLevels", 1);
    StoreController& shop = garage({0});
    // The arrow back is hidden on the first card, and the one forward on the last.
    EXPECT_FALSE(shown(shop.P));
    EXPECT_TRUE(shown(shop.N));
    EXPECT_FALSE(shown(shop.Lock2));
    shop.NextLevel();
    shop.NextLevel();  // card index 2, level 3: locked
    EXPECT_EQ(shop.S, 2);
    EXPECT_TRUE(shown(shop.Lock2) && shown(shop.P));
    EXPECT_FALSE(shown(shop.Levels[1]));
    EXPECT_TRUE(shown(shop.Levels[2]));
    // On a locked card this shows only the warning: no level number is stored and no loading
    // starts.
    shop.StartGame();
    EXPECT_EQ(screens.texts, std::vector<std::string>{"WIN PREVIOUS LEVELS!"});
    EXPECT_EQ(stored("LevelNumber", -1), -1);
    EXPECT_EQ(screens.loadLevel, 0);
    shop.NextLevel();
    EXPECT_FALSE(shown(shop.N));  // the last card

    // From card 3 back over 2 to 1.
    shop.PrevLevel();
    shop.PrevLevel();  // card 1, level 2: open
    EXPECT_FALSE(shown(shop.Lock2));
    shop.StartGame();
    EXPECT_EQ(screens.texts.back(), "LOADING...");
    EXPECT_EQ(stored("LevelNumber"), 2);
    EXPECT_EQ(screens.loadLevel, 1);
    EXPECT_EQ(ads.calls.back(), "HideBannerAd");
    EXPECT_EQ(world.backgroundLoad().scene, "Level2");
    // Created before the frames run, since the background load fails during them and not inside
    // StartGame().
    DiagnosticCapture missing;  // no such scene here: logged, the garage goes on, uncovered
    frames(3);
    EXPECT_TRUE(world.backgroundLoad().failed);
    EXPECT_EQ(missing.count(Severity::Error, "Level2"), 1);
    // The first call came when the garage started; the second takes the fade away again after the
    // failed load, so the player is not left behind it.
    EXPECT_EQ(screens.levelLoaded, 2);
    EXPECT_TRUE(shop.object().live());
}

TEST_F(GarageTest, AWatchedVideoPaysTwentyCoinsWhileTheGarageIsOpen) {
    StoreController& shop = garage({0});
    shop.FreeCoins();
    EXPECT_EQ(ads.calls.back(), "ShowRewardedAd");
    // Raises the event directly in place of a video that was watched to its end. With nothing
    // stored before, the purse goes from 0 to 20.
    RaceAdverts::VideoCompleted.raise(20);
    EXPECT_EQ(stored("Coins"), 20);
    EXPECT_EQ(shop.TotalCoins->text, "20");
    EXPECT_EQ(screens.texts, std::vector<std::string>{"PURCHASED"});
    shop.object().setActive(false);
    // The event is shared and outlasts the garage's active time, so an inactive garage has to stop
    // listening. If it still did, the coins would rise to 40.
    RaceAdverts::VideoCompleted.raise(20);  // not listening any more
    EXPECT_EQ(stored("Coins"), 20);
}

TEST_F(GarageTest, AGarageWithoutCarsWarnsAndItsButtonsDoNothing) {
    // Has to be there before garage() is called, because the warning appears while the garage
    // starts.
    DiagnosticCapture capture;
    StoreController& shop = garage({});
    EXPECT_EQ(capture.count(Severity::Warning, "no cars to display"), 1);
    // With no cars there is no index to step to or wrap at, so each of these calls has to return
    // without touching the list.
    shop.Next();
    shop.Previous();
    shop.Select();
    shop.NextColour();
    EXPECT_EQ(shop.ActiveCar.get(), nullptr);
    EXPECT_TRUE(screens.texts.empty());
    EXPECT_FALSE(shown(shop.Lock1));
}

TEST_F(GarageTest, ASavedCarPastTheListShowsTheFirstCar) {
    // Only two cars exist, so 99 is no valid index. The garage falls back to 0 and warns once.
    settingsStore().setInt("SelectedCar", 99);
    DiagnosticCapture capture;
    StoreController& shop = garage({0, 60});
    EXPECT_EQ(shop.ind, 0);
    EXPECT_EQ(capture.count(Severity::Warning, "SelectedCar"), 1);
}

// The race: the player's car with its four models under Body/Models.
class DressedCarTest : public RaceTest {
protected:
    // Builds the player's car as Car1/Body/Models with the four models below, and returns the
    // component on Models that dresses it. The settings are stored first, because the choice is
    // read when that component starts, in the frame at the end. The base mass is 1200.
    CarsCustomization& dress(int selectedCar, int colour) {
        settingsStore().setInt("SelectedCar", selectedCar);
        settingsStore().setInt("MyColour", colour);
        SceneObject& car = world.createObject("Car1");
        car.addComponent<RigidBody>().setMass(1200);
        SceneObject& body = world.createObject("Body", &car);
        SceneObject& models = world.createObject("Models", &body);
        CarsCustomization& c = models.addComponent<CarsCustomization>();
        c.MyColours = kPaints;
        for (int i = 1; i <= 4; ++i) {
            SceneObject& model = world.createObject("Car" + std::to_string(i), &models);
            addBody(world, model);
            // The order of adding sets the index that the selected car refers to: Car1 is 0 and
            // Car4 is 3.
            c.Cars.emplace_back(&model);
        }
        frames(1);
        return c;
    }
};

TEST_F(DressedCarTest, TheChosenModelInItsPaintAndEachLaterCarLighter) {
    struct Case {
        int selected;
        int dressed;
        float mass;
    };
    // Each step along the list takes a tenth of 1200 off the mass: car 1 weighs 1200 - 120 = 1080
    // and car 3 weighs 1200 - 360 = 840. An index of 99 is past the four models, so the first is
    // dressed at full weight.
    for (const Case c : {Case{0, 0, 1200}, Case{1, 1, 1080}, Case{3, 3, 840}, Case{99, 0, 1200}}) {
        SCOPED_TRACE(c.selected);
        CarsCustomization& custom = dress(c.selected, 2);
        EXPECT_EQ(custom.dressedCar(), c.dressed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(custom.Cars[static_cast<size_t>(i)]->activeSelf(), i == c.dressed);
        // Colour 2 was passed to dress(), so the model shown must carry the third paint.
        const SceneObject& model = *custom.Cars[static_cast<size_t>(c.dressed)];
        EXPECT_EQ(model.children().front()->getComponent<MeshRenderer>()->texture, "softDot");
        // Goes up from Models over Body to the car itself, where the rigid body sits.
        EXPECT_FLOAT_EQ(custom.object().parent()->parent()->getComponent<RigidBody>()->mass(), c.mass);
        // Destroys the whole car from its root and runs a frame, so the next turn does not meet a
        // second Car1 left over from this one.
        world.destroy(*custom.object().parent()->parent());
        frames(1);
    }
}

}  // namespace
}  // namespace ironlap::testing
