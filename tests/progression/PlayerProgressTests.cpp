// The player's progress over a fresh in-memory store: loading clamps what is out of range, and the
// operations the menus and the race use (coins and milestones, cars, colours, levels, names,
// upgrade items).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SettingsKeys.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "progression/PlayerProgress.h"

namespace ironlap {
namespace {

// Exercises PlayerProgress against a settings store held in memory. GoogleTest builds a new
// fixture for each test, so every test starts with no saved keys. Members are constructed in
// declaration order, and the order matters: settings wraps store and progress works through
// settings, so store has to come first. Tests write raw keys through store, act through progress,
// then read the raw keys back.
class Progress : public ::testing::Test {
protected:
    MemorySettingsStore store;
    Settings settings{store};
    PlayerProgress progress{settings};
    DiagnosticCapture diagnostics;
};

TEST_F(Progress, LoadingBringsEveryBadValueIntoRangeAndNamesTheKey) {
    struct Case {
        const char* key;
        int stored;
        int loaded;
    };
    // Both ends of a range are tried where they differ: LevelNumber 99 comes down to 4 and -3
    // comes up to 1, because levels count from 1, while WinLevels may be 0.
    const std::vector<Case> cases = {
        {"Coins", -40, 0},
        {"LevelNumber", 99, 4},
        {"LevelNumber", -3, 1},
        {"WinLevels", -1, 0},
        {"WinLevels", 12, 4},
        {"MyColour", -2, 0},
        {"FirstTimeRun", 5, 1},
        {"FirstTimeTutorRun", -1, 0},
        {"Ach3", 2, 1},
        {"playersLevelNitro", -1, 0},
        {"ShopItemTurboActivated", 3, 1},
        {"SelectedCar", 7, 0},
    };
    for (const Case& c : cases) {
        // Wiping the store and the captured messages isolates each case, so the result of 1 and
        // the single warning belong to this key alone.
        store.deleteAll();
        diagnostics.clear();
        store.setInt(c.key, c.stored);
        EXPECT_EQ(progress.checkSavedProgress(), 1) << c.key;
        // The fallback of -100 is not an expected value in the table, so a key that was deleted
        // instead of corrected fails here, even where 0 is expected.
        EXPECT_EQ(store.getInt(c.key, -100), c.loaded) << c.key << " " << c.stored;
        EXPECT_EQ(diagnostics.count(Severity::Warning, std::string("\"") + c.key + "\""), 1) << c.key;
    }
}

TEST_F(Progress, LoadingLeavesGoodValuesAloneAndOnlyReportsUnknownCars) {
    store.setInt("Coins", 120);
    store.setInt("LevelNumber", 3);
    store.setInt("WinLevels", 2);
    store.setInt("SelectedCar", 1);
    store.setString("InCollectionCar1", "True");
    store.setString("InCollectionCar2", "yes");  // any non-empty text is owned
    store.setString("InCollectionCar9", "True");
    store.setString("PlayerName", "Mia");
    // The one value counted is InCollectionCar9. SelectedCar 1 passes because the index counts
    // from 0 and so means Car2, which "yes" marks as owned.
    EXPECT_EQ(progress.checkSavedProgress(), 1);
    EXPECT_EQ(diagnostics.count(Severity::Warning), 1);
    EXPECT_TRUE(diagnostics.has(Severity::Warning, "\"InCollectionCar9\""));
    EXPECT_EQ(store.getString("InCollectionCar9"), "True");  // kept for a game that knows the car
    EXPECT_EQ(store.getInt("Coins"), 120);
    EXPECT_EQ(store.getInt("SelectedCar"), 1);
    EXPECT_EQ(store.getString("PlayerName"), "Mia");

    // A selected car that is not owned falls back to the first, which always is.
    store.deleteKey("InCollectionCar2");
    // Drops the warning from the first load, so the check below sees messages of the second load.
    diagnostics.clear();
    progress.checkSavedProgress();
    EXPECT_EQ(store.getInt("SelectedCar"), 0);
    EXPECT_TRUE(diagnostics.has(Severity::Warning, "\"SelectedCar\" is 1, a car not owned"));
}

TEST_F(Progress, LoadingCleansTheStoredName) {
    // The literal is split because a hex escape takes every hex digit that follows, so "\xfe"
    // directly before "e" would be read as one longer escape. Cleaning drops the leading spaces
    // and the control byte, turns each malformed byte into U+FFFD and cuts at 16 characters: "Zo",
    // two replacements and the 12 of "e the very l".
    store.setString("PlayerName", std::string("  \x01Zo\xff\xfe") + "e the very long racer name");
    progress.checkSavedProgress();
    EXPECT_EQ(store.getString("PlayerName"),
              "Zo\xEF\xBF\xBD\xEF\xBF\xBD"
              "e the very l");
    EXPECT_EQ(progress.playerName(),
              "ZO\xEF\xBF\xBD\xEF\xBF\xBD"
              "E THE VERY L");
    // Nothing is left after trimming, so the key is removed rather than stored empty, and
    // playerName() falls back to its default.
    store.setString("PlayerName", "\t\n ");
    progress.checkSavedProgress();
    EXPECT_FALSE(store.hasKey("PlayerName"));
    EXPECT_EQ(progress.playerName(), "PLAYER");
}

TEST_F(Progress, CoinsGrantTheHighestMissingMilestoneOnePerCoin) {
    for (int i = 0; i < 49; ++i) EXPECT_EQ(progress.collectCoin(), 0);
    EXPECT_EQ(progress.collectCoin(), 1);  // the 50th coin
    EXPECT_EQ(store.getInt("Ach1"), 1);
    EXPECT_EQ(store.getInt("Achievement1"), 1);
    EXPECT_EQ(store.getInt("LeaderBoardScores"), 50);

    // A balance raised by videos to 120 with no flags: milestone 2 first, then the missing 1.
    store.deleteAll();
    // giveCoins() adds 20 and sets no milestone flags. The next coins make 121, 122 and 123: the
    // first grants 2, the second fills in 1, and the third finds nothing due, as milestone 3 needs
    // a higher balance.
    store.setInt("Coins", 100);
    EXPECT_EQ(progress.giveCoins(), 120);
    EXPECT_EQ(progress.collectCoin(), 2);
    EXPECT_EQ(progress.collectCoin(), 1);
    EXPECT_EQ(progress.collectCoin(), 0);
    EXPECT_EQ(store.getInt("Coins"), 123);
    EXPECT_FALSE(store.hasKey("Ach3"));

    // The balance saturates instead of overflowing.
    store.setInt("Coins", PlayerProgress::kMostCoins - 5);
    EXPECT_EQ(progress.giveCoins(), PlayerProgress::kMostCoins);
    // A coin collected at the cap leaves the balance unchanged but still grants a milestone. Flags
    // 1 and 2 are set from above, and 5 is the highest one missing.
    EXPECT_EQ(progress.collectCoin(), 5);
    EXPECT_EQ(progress.coins(), PlayerProgress::kMostCoins);
}

TEST_F(Progress, BuyingSelectingAndColouringCars) {
    store.setString("InCollectionCar1", "True");
    store.setInt("Coins", 300);
    // selectCar() takes the index to store and the name whose ownership is checked; the caller
    // must pass a matching pair.
    EXPECT_FALSE(progress.selectCar(1, "Car2"));  // not owned: nothing written
    EXPECT_FALSE(store.hasKey("SelectedCar"));
    EXPECT_EQ(progress.buyCar("Car2", 301), PlayerProgress::Purchase::LessCoins);
    EXPECT_EQ(progress.coins(), 300);
    EXPECT_EQ(progress.buyCar("Car2", 300), PlayerProgress::Purchase::Bought);  // exactly the price
    EXPECT_EQ(progress.coins(), 0);
    EXPECT_EQ(store.getString("InCollectionCar2"), "True");
    // The balance is 0 and so is the price, so the purchase could be paid for. Ownership still
    // decides the answer.
    EXPECT_EQ(progress.buyCar("Car2", 0), PlayerProgress::Purchase::AlreadyOwned);
    EXPECT_TRUE(progress.selectCar(1, "Car2"));
    EXPECT_EQ(progress.selectedCar(), 1);

    // One colour index for all cars, wrapped into each car's own number of colours.
    EXPECT_EQ(progress.nextColour(3), 1);
    EXPECT_EQ(progress.nextColour(3), 2);
    EXPECT_EQ(progress.nextColour(3), 0);
    store.setInt("MyColour", 7);
    // 7 wraps to 7 mod 3 = 1. A car with no colours gets index 0, which must be handled apart
    // because a remainder by 0 is undefined.
    EXPECT_EQ(progress.colour(3), 1);
    EXPECT_EQ(progress.colour(0), 0);
}

TEST_F(Progress, LevelsOpenOneByOneAsTheyAreWon) {
    EXPECT_TRUE(progress.isLevelOpen(1));
    EXPECT_FALSE(progress.isLevelOpen(2));
    // A refused start leaves LevelNumber unwritten, so the saved level can't point at a locked
    // one.
    EXPECT_FALSE(progress.startLevel(2));
    EXPECT_FALSE(store.hasKey("LevelNumber"));
    EXPECT_TRUE(progress.startLevel(1));
    EXPECT_EQ(store.getInt("LevelNumber"), 1);
    store.setInt("WinLevels", 1);
    EXPECT_TRUE(progress.isLevelOpen(2));
    EXPECT_FALSE(progress.isLevelOpen(3));  // card index 2 with one level won: locked
    // Winning level n opens n + 1, but four wins don't open a fifth level, because 4 is the last.
    // Numbers below 1 are closed too.
    store.setInt("WinLevels", 4);
    EXPECT_FALSE(progress.isLevelOpen(5));
    EXPECT_FALSE(progress.isLevelOpen(0));
    EXPECT_EQ(PlayerProgress::sceneOfLevel(3), "Level3");
}

TEST_F(Progress, TheNameIsStoredCleanedAndShownUpperCased) {
    EXPECT_EQ(progress.playerName(), "PLAYER");
    // The empty result tells the caller that the name was refused; otherwise the cleaned name
    // comes back.
    EXPECT_EQ(progress.setPlayerName("   "), "");
    EXPECT_FALSE(store.hasKey("PlayerName"));  // an empty submit changes nothing
    EXPECT_EQ(progress.setPlayerName("zo\xC3\xAB"), "zo\xC3\xAB");
    EXPECT_EQ(store.getString("PlayerName"), "zo\xC3\xAB");  // stored as typed
    EXPECT_EQ(progress.playerName(), "ZO\xC3\x8B");          // shown upper-cased, Latin-1 too
}

TEST_F(Progress, UpgradeItemsAddUpAndSwitchingBackRestoresTheSum) {
    EXPECT_EQ(progress.upgradeSum(UpgradeEffects::Speed), 0);
    // The return value is the item's new state, true for on. Switching on adds the value to the
    // sum kept under the effect's name, and switching off subtracts it: 30 + 12 = 42, then 42 - 30
    // - 12 = 0. The value passed when switching off must equal the one passed when switching on,
    // or a remainder stays in the sum.
    EXPECT_TRUE(progress.toggleUpgradeItem("Spoiler", UpgradeEffects::Speed, 30));
    EXPECT_TRUE(progress.toggleUpgradeItem("Tyres", UpgradeEffects::Speed, 12));
    EXPECT_EQ(progress.upgradeSum(UpgradeEffects::Speed), 42);
    EXPECT_FALSE(progress.toggleUpgradeItem("Spoiler", UpgradeEffects::Speed, 30));
    EXPECT_FALSE(progress.toggleUpgradeItem("Tyres", UpgradeEffects::Speed, 12));
    EXPECT_EQ(store.getInt("Speed", -1), 0);  // 0 rather than absent
    EXPECT_EQ(store.getInt("ShopItemSpoilerActivated", -1), 0);
    // Each effect has its own sum, so the Speed items leave Handling at 0.
    EXPECT_EQ(progress.upgradeSum(UpgradeEffects::Handling), 0);
}

}  // namespace
}  // namespace ironlap
