// The progression components in a small race world: coins on the track and the coin counter, the
// bots' names, the upgrade items with their bars, and the stat table pushing its values into the
// player's car.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "combat/CarHealth.h"
#include "combat/CombatComponents.h"
#include "combat/MachineGun.h"
#include "combat/ManualNitro.h"
#include "core/CustomEventHandler.h"
#include "core/NickNames.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "progression/CoinsManager.h"
#include "progression/CoinsStrategy.h"
#include "progression/MenuBarsController.h"
#include "progression/PlayerStats.h"
#include "progression/ProgressionComponents.h"
#include "progression/RandomNaming.h"
#include "progression/ShopItemParams.h"
#include "support/RaceTest.h"

namespace ironlap::testing {
namespace {

// Runs the progression components inside the small race world of RaceTest. Tests build objects by
// hand or from templates, run frames so that the components start, and then call trigger hooks,
// clicks or countdowns directly instead of driving cars about. Results are read from the
// components and from the settings store, which must agree. Saved keys are set before the first
// frame, since components read them when they start.
class ProgressionWorld : public RaceTest {
protected:
    ProgressionWorld() { world.setMaximumDeltaTime(100); }

    /// A car with its collider set and one collider, as the game builds cars.
    Component& colliderOf(SimpleVehicle& car) {
        // Every call adds a separate set with one collider under the car. Calling it twice gives
        // one car two colliders, as when its body and nose touch the same coin.
        SceneObject& set = world.createObject("CarCollidersSet", &car.object());
        SceneObject& body = world.createObject("Body", &set);
        return body.addComponent<TestCollider>();
    }

    // Builds a coin with both things that must vanish when it is taken: the renderer on the object
    // itself and a child object.
    CoinsStrategy& coin() {
        SceneObject& o = world.createObject("Coin");
        o.addComponent<MeshRenderer>();
        world.createObject("Sparkle", &o);
        return o.addComponent<CoinsStrategy>();
    }
};

TEST_F(ProgressionWorld, ThePlayersCarPaysACoinOncePerPassAndTheCoinComesBack) {
    // Starting at 48 makes the first pass the 49th coin and the second pass the 50th, where the
    // first milestone falls due.
    settingsStore().setInt("Coins", 48);
    SceneObject& hud = world.createObject("CoinsCounter");
    Label& label = hud.addComponent<Label>();
    CoinsManager& counter = hud.addComponent<CoinsManager>();
    counter.CoinsLabel.reset(&label);
    SimpleVehicle& player = addCar("Car1", {0, 0, 0}, 0, {.player = true});
    SimpleVehicle& bot = addCar("Car2", {5, 0, 0});
    Component& playerBody = colliderOf(player);
    Component& playerNose = colliderOf(player);
    Component& botBody = colliderOf(bot);
    CoinsStrategy& c = coin();
    collect();
    // The counter reads the saved balance and fills its label during this frame; before it there
    // is nothing to compare.
    frames(1);
    EXPECT_EQ(label.text, "48");

    ComponentHooks::triggerEnter(c, botBody);  // a bot: nothing, the coin stays
    EXPECT_FALSE(c.isTaken);
    ComponentHooks::triggerEnter(c, playerBody);
    // The second collider of the same car arrives while isTaken is set, and that flag is what
    // keeps the balance at 49 instead of 50.
    ComponentHooks::triggerEnter(c, playerNose);  // the same pass: no second coin
    EXPECT_TRUE(c.isTaken);
    EXPECT_FALSE(c.getComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(c.object().children().front()->activeSelf());
    EXPECT_EQ(counter.coins, 49);
    EXPECT_EQ(label.text, "49");
    EXPECT_EQ(stored("Coins"), 49);
    EXPECT_EQ(stored("LeaderBoardScores"), 49);

    // At 60 frames a second 290 frames are 4.83 s, and the 12 below bring the total to 302, or
    // 5.03 s. The coin therefore has to come back between those two moments.
    frames(290);  // 4.83 s: still hidden
    EXPECT_TRUE(c.isTaken);
    frames(12);
    EXPECT_FALSE(c.isTaken);
    EXPECT_TRUE(c.getComponent<MeshRenderer>()->enabled());
    // The flag has been cleared by now, so the same collider pays again: 49 + 1 = 50.
    ComponentHooks::triggerEnter(c, playerBody);  // the 50th coin: the first milestone
    EXPECT_EQ(counter.lastMilestone, 1);
    EXPECT_EQ(stored("Ach1"), 1);
    EXPECT_EQ(stored("Achievement1"), 1);
}

TEST_F(ProgressionWorld, TheRaceTemplatesLoadAndTheCoinTemplateIsACoin) {
    // The component types are registered before the templates are loaded, so that the type names
    // in the JSON can be resolved.
    registerCombatComponents();
    registerRenderComponents();
    registerPhysicsComponents();
    registerProgressionComponents();
    const SceneObject* coinTemplate = world.loadTemplate("templates/items/Coin.json");
    const SceneObject* raceTemplate = world.loadTemplate("templates/race/Progression.json");
    // The streamed message is evaluated when the assertion fails, so front() isn't called on an
    // empty list after a clean load.
    ASSERT_TRUE(coinTemplate && raceTemplate) << diagnostics->entries().front().text;
    SceneObject& coinObject = world.instantiate(*coinTemplate, Vec3(0, 0, 30), Quat(1, 0, 0, 0));
    SceneObject& progression = world.instantiate(*raceTemplate, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_NE(progression.getComponent<RandomNaming>(), nullptr);
    // The coin pays through a CoinsManager found in the world, so one must exist before the
    // trigger. Here it has no label attached.
    world.createObject("Counter").addComponent<CoinsManager>();  // the HUD's, in a race
    CoinsStrategy* c = coinObject.getComponent<CoinsStrategy>();
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(coinObject.children().empty());
    frames(1);
    // Filtering on ".json" limits the check to errors that name a template file.
    EXPECT_EQ(diagnostics->count(Severity::Error, ".json"),
              0);  // (the bare track fixture has errors of its own)
    SimpleVehicle& player = addCar("Car1", {0, 0, 0}, 0, {.player = true});
    // The coin from the template has to behave like the hand-built one: it is marked taken, its
    // child is hidden and the store goes from no coins to 1.
    ComponentHooks::triggerEnter(*c, colliderOf(player));
    EXPECT_TRUE(c->isTaken);
    EXPECT_FALSE(coinObject.children().front()->activeSelf());
    EXPECT_EQ(stored("Coins"), 1);
}

TEST_F(ProgressionWorld, BotsDrawNewNamesAtEachCountdownAndThePlayerKeepsHis) {
    // The bell character is dropped by cleaning and the rest is upper-cased, so "ace\x07" shows as
    // "ACE".
    settingsStore().setString("PlayerName", "ace\x07");
    world.createObject("Naming").addComponent<RandomNaming>();
    SimpleVehicle& player = addCar("Car1", {0, 0, 0}, 0, {.player = true});
    std::vector<SimpleVehicle*> bots;
    for (int i = 0; i < 5; ++i)
        bots.push_back(&addCar("Bot" + std::to_string(i), {5.0f * float(i + 1), 0, 0}));
    collect();
    frames(1);
    EXPECT_EQ(player.nickName, "ACE");
    std::vector<std::string> first;
    for (SimpleVehicle* bot : bots) {
        // Called directly, without running a race countdown. Each call makes a bot draw a new
        // name, while the player's car keeps the saved one.
        bot->CountDownStarted();
        first.push_back(bot->nickName);
        EXPECT_FALSE(bot->nickName.empty());
        // A name equal to its own upper-cased form is already in upper case.
        EXPECT_EQ(bot->nickName, upperCaseName(bot->nickName));
    }
    player.CountDownStarted();
    EXPECT_EQ(player.nickName, "ACE");
    std::vector<std::string> second;
    for (SimpleVehicle* bot : bots) {
        bot->CountDownStarted();
        second.push_back(bot->nickName);
    }
    // The whole lists are compared because a single bot may draw the same name twice; it is enough
    // that one of the five differs.
    EXPECT_NE(first, second);
}

TEST_F(ProgressionWorld, NamesFollowTheSeedAndTheSingleNameChance) {
    // Each draw gets a World of its own, so the names depend on the seed and the count and not on
    // random numbers used elsewhere in the test.
    const auto draw = [](uint64_t seed, int count) {
        World other(WorldSettings{.seed = seed});
        RandomNaming& naming = other.createObject("Naming").addComponent<RandomNaming>();
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(naming.GetRandomName());
        return names;
    };
    EXPECT_EQ(draw(7, 20), draw(7, 20));
    EXPECT_NE(draw(7, 20), draw(8, 20));
    const std::vector<std::string> many = draw(3, 2000);
    int single = 0;
    // A name without a space counts as a single name; full names join their parts with one.
    for (const std::string& name : many) single += name.find(' ') == std::string::npos;
    // The margin accepts 1320 to 1480 single names out of 2000. The standard deviation of the
    // share is about 0.01, so 0.04 leaves room for chance but still catches a changed probability.
    // The fixed seed makes the result repeatable.
    EXPECT_NEAR(single / 2000.0, 0.7, 0.04);

    // Only full names when the single list is empty, and "BOT" when nothing is left, with one warning.
    RandomNaming& naming = world.createObject("Empty").addComponent<RandomNaming>();
    naming.singleNames.clear();
    EXPECT_NE(naming.GetRandomName().find(' '), std::string::npos);
    // With the single names gone as well, an empty list of first names is enough to make a full
    // name impossible.
    naming.firstNames.clear();
    EXPECT_EQ(naming.GetRandomName(), "BOT");
    // A count of 1 also shows that falling back to full names, as the earlier draw did, gives no
    // warning.
    EXPECT_EQ(diagnostics->count(Severity::Warning, "RandomNaming"), 1);
}

TEST_F(ProgressionWorld, AnyTypedNameLaysOutWithVisibleReplacements) {
    std::shared_ptr<Font> font = Font::defaultFont();
    ASSERT_TRUE(font);
    // These go through the same two steps as a saved name, cleaning and then upper-casing. The
    // length 3 is needed in the fourth entry, because a string built from a plain literal would
    // end at its zero byte.
    const std::string nasty[] = {
        "\xF0\x9F\x9A\x97 racer",            // an emoji the font lacks
        "\xE4\xB8\xAD\xE6\x96\x87",          // CJK
        "\xFF\xFE\xC0\xAF\xED\xA0\x80",      // malformed, overlong, a surrogate
        std::string("a\0b", 3) + "\x1B[2J",  // a zero byte and an escape sequence
        std::string(500, 'W'),
    };
    for (const std::string& typed : nasty) {
        const std::string shown = upperCaseName(cleanPlayerName(typed));
        // The limit counts characters, while size() counts bytes. A UTF-8 character takes at most
        // four, hence the factor.
        EXPECT_LE(shown.size(), kPlayerNameLimit * 4);
        const TextLayout layout = font->layout(shown, 24);
        EXPECT_GT(layout.glyphs.size(), 0u) << typed;  // something shows, the replacements included
        EXPECT_GT(layout.width, 0) << typed;
    }
    // Each character the font lacks takes a visible glyph of its own.
    EXPECT_EQ(font->layout(cleanPlayerName("\xE4\xB8\xAD\xE6\x96\x87"), 24).glyphs.size(), 2u);
}

TEST_F(ProgressionWorld, UpgradeItemsToggleTheirSumAndTheBarsFollow) {
    SceneObject& panel = world.createObject("Details");
    MenuBarsController& bars = panel.addComponent<MenuBarsController>();
    ProgressBar& speed = world.createObject("Speed", &panel).addComponent<ProgressBar>();
    bars.speedSlider.reset(&speed);
    SceneObject& button = world.createObject("Spoiler");
    ShopItemParams& item = button.addComponent<ShopItemParams>();
    SceneObject& check = world.createObject("Check", &button);
    item.itemName = "Spoiler";
    item.effectName = UpgradeEffects::Speed;
    item.effectValue = 150;
    item.check.reset(&check);
    item.barsController.reset(&bars);
    // Set before the first frame, so the bar's first fill already contains it: 100 of 400 is 0.25.
    bars.basicSpeed = 100;
    frames(1);
    EXPECT_FALSE(check.activeSelf());
    EXPECT_FLOAT_EQ(speed.value, 100.0f / 400);

    // Clicking flips the saved state, moves the item's 150 into the Speed sum, shows the check
    // mark and refreshes the bar: (100 + 150) / 400 = 0.625. The second click takes the same 150
    // out again.
    item.OnClick();
    EXPECT_TRUE(check.activeSelf());
    EXPECT_EQ(stored("Speed"), 150);
    EXPECT_EQ(stored("ShopItemSpoilerActivated"), 1);
    EXPECT_FLOAT_EQ(speed.value, 250.0f / 400);
    item.OnClick();
    EXPECT_EQ(stored("Speed"), 0);
    EXPECT_FALSE(check.activeSelf());

    // A bar never shows less than 1/best nor more than full.
    EXPECT_FLOAT_EQ(MenuBarsController::fillFor(-50, 70), 1.0f / 70);
    EXPECT_FLOAT_EQ(MenuBarsController::fillFor(900, 400), 1.0f);
}

TEST_F(ProgressionWorld, TheStatTablePushesItsLevelsIntoThePlayersCar) {
    settingsStore().setInt("playersLevelNitro", 2);
    settingsStore().setInt("playersLevelEngine", 9);  // past the last level: clamped, with a warning
    // The fixture is told to leave out its own health component, as the test adds one below and
    // keeps a reference to it.
    SimpleVehicle& player = addCar("PlayerCarBasic", {0, 0, 0}, 0, {.health = false, .player = true});
    CarHealth& health = player.object().addComponent<CarHealth>();
    ManualNitro& nitro = player.object().addComponent<ManualNitro>();
    // The gun sits on a child object, so the table has to look below the car's root to find it.
    MachineGun& gun = world.createObject("Turret", &player.object()).addComponent<MachineGun>();
    SceneObject& table = world.createObject("Stats");
    PlayerStats& stats = table.addComponent<PlayerStats>();
    // The index into each list is the level. Nitro at level 2 gives 8, and Engine, stored as 9, is
    // clamped to 2 and gives 175. Weapon and Armor have no saved key and start at level 0, with
    // 100 and 0.
    const std::map<StatsNames, std::vector<float>> values = {{StatsNames::Weapon, {100, 120, 150}},
                                                             {StatsNames::Engine, {150, 160, 175}},
                                                             {StatsNames::Armor, {0, 10, 20}},
                                                             {StatsNames::Nitro, {5, 6, 8}}};
    for (const auto& [stat, v] : values) {
        StatsEntry& entry = world.createObject("Entry", &table).addComponent<StatsEntry>();
        entry.statName = stat;
        entry.values = v;
        // The entry at index n is the price of stepping up to level n, so level 0 costs nothing.
        entry.costs = {0, 40, 90};
        stats.Entries.emplace_back(&entry);
    }
    // Must be set before the first frame, because it makes the table push its values into the car
    // at start.
    stats.applyAtStart = true;
    collect();
    frames(1);
    EXPECT_EQ(stats.GetCurrentLevelForStat(StatsNames::Nitro), 2);
    EXPECT_EQ(stats.GetCurrentLevelForStat(StatsNames::Engine), 2);
    EXPECT_TRUE(diagnostics->has(Severity::Warning, "\"playersLevelEngine\" is 9"));
    EXPECT_FLOAT_EQ(nitro.useTime, 8);
    EXPECT_FLOAT_EQ(nitro.useTimer, 8) << "a full gauge stays full";
    EXPECT_FLOAT_EQ(player.fakeMaxSpeed, 175);
    EXPECT_FLOAT_EQ(health.DAMAGE_DEFLECTION_PERSENT, 0);
    EXPECT_FLOAT_EQ(gun.DAMAGE_PERSENT, 100);

    // One step below the last level charges the last level's price; at the last, nothing.
    EXPECT_EQ(stats.CurrentCoinsNumber, 100);
    // The first step leaves 100 - 40 = 60, and the second charges 90, which stops at 0. The third
    // call finds Armor at its last level and changes neither level nor coins.
    stats.UpgradeStat(StatsNames::Armor);
    stats.UpgradeStat(StatsNames::Armor);
    EXPECT_EQ(stats.CurrentCoinsNumber, 0) << "100 - 40 - 90, never below 0";
    stats.UpgradeStat(StatsNames::Armor);
    EXPECT_EQ(stats.GetCurrentLevelForStat(StatsNames::Armor), 2);
    EXPECT_TRUE(stats.isStatHasMaximumLevel(StatsNames::Armor));
    // The list ends at level 2, so level 3 has no price, and -1 says so.
    EXPECT_FLOAT_EQ(stats.GetCostForStatLevel(StatsNames::Armor, 3), -1);
    // Armor's new level 2 reaches the car here, and the deflection goes from 0 to 20.
    stats.UpdatePlayerComponents();
    EXPECT_FLOAT_EQ(health.DAMAGE_DEFLECTION_PERSENT, 20);
    // Writes the levels and the remaining coins to the store. These coins have a key of their own,
    // playerCoins, apart from the Coins balance that the track coins raise.
    stats.SaveStatsToSettings();
    EXPECT_EQ(stored("playersLevelArmor"), 2);
    EXPECT_EQ(stored("playerCoins"), 0);
}

}  // namespace
}  // namespace ironlap::testing
