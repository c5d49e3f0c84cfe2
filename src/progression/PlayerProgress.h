#pragma once
// The player's progress as the menus and the race change it: coins, owned cars, the chosen car
// and colour, open levels, the player's name and the upgrade items. Every operation reads and
// writes the settings store through the key table (core/SettingsKeys.h) at once; writes that
// belong together (a car's price and its ownership, a coin and the milestone it reaches, an
// upgrade item and its parameter's sum) are saved as one group, so that a process killed between
// them keeps either all or none.
//
// The garage, the main menu and the naming window are built on these operations
// (docs/progression.md). Main thread only; it keeps nothing between calls.
//
//   PlayerProgress progress;                 // over the installed store
//   if (progress.buyCar("Car2", 300) == PlayerProgress::Purchase::Bought) ...
//   if (progress.startLevel(2)) loadScene(PlayerProgress::sceneOfLevel(2));

#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"
#include "core/SharedTypes.h"

namespace ironlap {

/// A car of the garage's list, in garage order.
struct GarageCar {
    std::string objectName;  ///< the model's object name, part of its ownership key ("Car1")
    int price = 0;           ///< coins
};

/// What the saved progress is checked against when it is loaded.
struct ProgressLimits {
    /// The garage's car object names, in garage order. The first one is owned from the start.
    std::vector<std::string> cars{"Car1", "Car2", "Car3", "Car4"};
    int levels = 4;  ///< races "Level1" .. "Level<levels>"
};

class PlayerProgress {
public:
    /// Number of race levels.
    static constexpr int TOTALLEVEL = 4;
    /// Coins granted by a rewarded video watched to the end.
    static constexpr int kVideoReward = 20;
    /// The largest coin balance kept; more is not added (no overflow, however many videos).
    static constexpr int kMostCoins = 999'999'999;
    /// Coin balances of the five milestones ("Ach1" .. "Ach5").
    static constexpr int kMilestones[5] = {50, 100, 500, 1000, 5000};

    PlayerProgress() : settings_(gameSettings()) {}
    explicit PlayerProgress(Settings settings) : settings_(settings) {}

    // ---- loading ----
    /// Brings every stored value into its range, with one warning per key naming it and the value
    /// found: negative coins, a level or a count of won levels outside 0..levels, flags other than
    /// 0 and 1, a selected car that is not in the list or not owned, a negative colour, a name
    /// that cleaning changes. Repairs are written back as one group. An ownership key of a car
    /// that is not in the list is only reported (it may belong to a newer version of the game)
    /// and never counts. Returns the number of keys repaired or reported.
    int checkSavedProgress(const ProgressLimits& limits = {});

    // ---- coins ----
    int coins() const;
    /// Adds a rewarded video's coins (`GiveCoins`); returns the new balance.
    int giveCoins(int amount = kVideoReward);
    /// One coin picked up on the track: the balance grows by 1, the highest milestone it reaches
    /// that is still missing is granted ("Ach" n and "Achievement" n), and the balance becomes the
    /// leaderboard score, all in one group. Returns the milestone granted (1..5), or 0.
    int collectCoin();

    // ---- cars ----
    enum class Purchase {
        Bought,        ///< coins taken, the car owned
        LessCoins,     ///< not enough coins; nothing changed
        AlreadyOwned,  ///< nothing changed
    };
    /// True when the car's ownership key holds any non-empty text.
    bool owns(std::string_view carObjectName) const;
    /// Buys a car: its price off the coins and its ownership key "True", in one group.
    Purchase buyCar(std::string_view carObjectName, int price);
    /// Makes an owned car the player's ("SelectedCar"); false (nothing written) when not owned.
    bool selectCar(int index, std::string_view carObjectName);
    int selectedCar() const;
    /// The colour index, one for all cars, wrapped into 0..colourCount-1 (0 without colours).
    int colour(int colourCount) const;
    /// The next colour of `colourCount` ("MyColour"), wrapping; returns it.
    int nextColour(int colourCount);

    // ---- levels ----
    /// Level n (1-based) can be raced once "WinLevels" is at least n - 1.
    bool isLevelOpen(int level) const;
    /// Writes "LevelNumber" = level when the level is open; false (nothing written) otherwise.
    bool startLevel(int level);
    /// The race scene of a level: "Level" + n.
    static std::string sceneOfLevel(int level);

    // ---- name ----
    /// The stored name cleaned and upper-cased, as the car shows it ("PLAYER" when none).
    std::string playerName() const;
    /// Stores the typed name after cleaning (cleanPlayerName), as typed otherwise; an empty name
    /// changes nothing. Returns what was stored, or "" when nothing was.
    std::string setPlayerName(std::string_view typed);

    // ---- upgrade items (free to switch; see PlayerStats for the levelled stats) ----
    /// The sum of the active items' values on one parameter (missing = 0).
    int upgradeSum(UpgradeEffects effect) const;
    bool isItemActive(std::string_view itemName) const;
    /// Switches an item on or off: its value added to or taken from its parameter's sum, and its
    /// flag written, in one group. Returns the new state.
    bool toggleUpgradeItem(std::string_view itemName, UpgradeEffects effect, int effectValue);

    Settings& settings() { return settings_; }

private:
    Settings settings_;
};

}  // namespace ironlap
