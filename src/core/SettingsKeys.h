#pragma once
// Every key the game keeps in the settings store, with its type and the value a read gives when
// the key is missing. This is the one place where a key is spelled: the spelling is what the
// player's saved progress is stored under, so a key here is never renamed.
//
// Conventions of the saved progress:
//   - a value is written at once when it changes (no save step);
//   - integer flags hold 1 or 0;
//   - a car-ownership key holds "True" (any non-empty string counts as owned) or is missing;
//   - keys are case-sensitive.
// Keys built from a pattern (one per car, per upgrade item, per stat, per milestone) are
// functions of the part that varies. Read and write them through Settings (core/Settings.h).
//
// The UI kit and the advertising service keep entries of their own in the same store; those are
// not listed here.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/SharedTypes.h"

namespace ironlap {

/// A settings-store key: its name and the value a read gives when the key is missing (or holds
/// another type). T is int, float or std::string.
template <typename T>
struct SettingsKey {
    using Value = T;

    SettingsKey(std::string keyName, T missing) : name(std::move(keyName)), fallback(std::move(missing)) {}

    std::string name;  ///< as stored, case-sensitive
    T fallback;        ///< what a read gives when the key is missing
};

namespace SettingsKeys {

// ---- coins and levels ----
/// The player's coin balance: +1 a coin picked up, − a car's price, + a rewarded video's coins.
inline const SettingsKey<int> Coins{"Coins", 0};
/// The level to race, 1 to 4. Missing reads 0 (the race shows level 0); when the race flow names
/// the next race it reads it with 1 instead (Settings::get with a fallback).
inline const SettingsKey<int> LevelNumber{"LevelNumber", 0};
/// How many levels were won in order: level n + 1 is open once it is at least n.
inline const SettingsKey<int> WinLevels{"WinLevels", 0};
/// 1 after a first place, 0 after any other finish or a crash. Written only.
inline const SettingsKey<int> PlayerHasWonLastRace{"PlayerHasWonLastRace", 0};
/// Lost races counted; missing counts as 0, so the first loss stores 1. Written only.
inline const SettingsKey<int> rateCounter{"rateCounter", 0};
/// Race number for the bots' balancing. Nothing writes it, so it reads 1.
inline const SettingsKey<int> NextRaceNumber{"NextRaceNumber", 1};

// ---- the player's car ----
/// Index of the player's car in the garage's car list.
inline const SettingsKey<int> SelectedCar{"SelectedCar", 0};
/// Index of the car colour, one for all cars.
inline const SettingsKey<int> MyColour{"MyColour", 0};
/// The player's nickname (the car shows it upper-cased).
inline const SettingsKey<std::string> PlayerName{"PlayerName", "PLAYER"};
/// What a car-ownership key holds once the car is owned.
inline constexpr std::string_view kOwned = "True";
/// "InCollection" + the car's object name ("InCollectionCar1"): the car is owned when this holds
/// a non-empty string (kOwned when written by the game).
SettingsKey<std::string> InCollection(std::string_view carObjectName);
/// What every ownership key begins with.
inline constexpr std::string_view kInCollectionPrefix = "InCollection";

// ---- first start ----
/// 1 once the naming window has been offered at the first start.
inline const SettingsKey<int> FirstTimeRun{"FirstTimeRun", 0};
/// 1 while the tutorial is still to be shown; 0 once it has been.
inline const SettingsKey<int> FirstTimeTutorRun{"FirstTimeTutorRun", 1};

// ---- volumes (written on every slider change, read back at the next start; 0..1) ----
inline const SettingsKey<float> musicVolume{"musicVolume", 0.8f};
inline const SettingsKey<float> sfxVolume{"sfxVolume", 1.0f};

// ---- upgrades ----
/// The three upgrade bonuses, by UpgradeEffects index: each the sum of the effect values of the
/// active upgrade items on that parameter, missing = 0.
inline const std::array<SettingsKey<int>, 3> effectNames{
    {{"Acceleration", 0}, {"Speed", 0}, {"Handling", 0}}};
inline const SettingsKey<int>& Acceleration = effectNames[0];  ///< added to the engine torque
inline const SettingsKey<int>& Speed = effectNames[1];         ///< added to the drag coefficient
inline const SettingsKey<int>& Handling = effectNames[2];      ///< added to the mobile steering coefficient
/// The bonus key of one upgrade parameter.
const SettingsKey<int>& upgradeEffect(UpgradeEffects effect);
/// "ShopItem" + item name + "Activated": 1 while the upgrade item is switched on, 0 or missing
/// when it is off.
SettingsKey<int> ShopItemActivated(std::string_view itemName);
/// The two ends of an upgrade item's key.
inline constexpr std::string_view kShopItemPrefix = "ShopItem";
inline constexpr std::string_view kShopItemSuffix = "Activated";
/// The stat table's stat names, by StatsNames index (Weapon 0, Engine 1, Armor 2, Nitro 3).
inline constexpr std::array<std::string_view, 4> statNames{"Weapon", "Engine", "Armor", "Nitro"};
/// "playersLevel" + stat name ("Weapon", "Engine", "Armor", "Nitro"): the stat table's level.
SettingsKey<int> playersLevel(std::string_view statName);
/// The stat table's own coin count. Written only.
inline const SettingsKey<int> playerCoins{"playerCoins", 0};

// ---- coin milestones (n = 1 to 5 for 50, 100, 500, 1000, 5000 coins) ----
/// "Ach" + n: 1 once milestone n is reached.
SettingsKey<int> Ach(int milestone);
/// "Achievement" + n: 1 together with Ach(n), for an achievements service. Written only.
SettingsKey<int> Achievement(int milestone);
/// The coin balance after every coin picked up, for a leaderboard service. Written only.
inline const SettingsKey<int> LeaderBoardScores{"LeaderBoardScores", 0};

}  // namespace SettingsKeys

}  // namespace ironlap
