#pragma once
// The stat table: levelled car stats (weapon, engine, armour, nitro), each with a value and a price
// per level, apart from the free upgrade items (ShopItemParams). Each stat is one StatsEntry
// (on its own object, listed in `Entries`). At start the table reads each entry's level from
// SettingsKeys::playersLevel (a level outside the entry's values is clamped, with a warning
// naming the key) and finds the player car's parts: the object `playerCar`, else the scene object
// "PlayerCarBasic".
//
// The table keeps its own coins (`CurrentCoinsNumber`, 100 at start), not the "Coins" balance:
// `UpgradeStat` charges those and does not save; `SaveStatsToSettings` writes every level and
// the table's coins as one group. `UpdatePlayerComponents` pushes each stat's value of its level
// into the car: Armor the health's damage deflection per cent, Engine the car's nominal top speed
// (fakeMaxSpeed, km/h), Nitro the nitro's gauge (useTime, s), Weapon every machine gun's damage
// per cent. With `applyAtStart` the table does that at start (a race scene's choice); by
// default the stored levels change no race.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class CarHealth;
class MachineGun;
class ManualNitro;
class SimpleVehicle;

enum class StatsNames { Weapon = 0, Engine = 1, Armor = 2, Nitro = 3 };

/// One stat of the table: its level and, per level, its value and its price.
class StatsEntry : public Component {
public:
    StatsNames statName = StatsNames::Weapon;
    int currentLevel = 0;
    std::vector<float> values;  ///< the stat's value at each level
    std::vector<float> costs;   ///< the price of each level

    static void describe(ComponentType<StatsEntry>& t);
};

class PlayerStats : public Component {
public:
    std::vector<Ref<StatsEntry>> Entries;
    Ref<SceneObject> playerCar;  ///< the car the stats apply to; empty: "PlayerCarBasic"
    bool applyAtStart = false;   ///< push the values into the car at start
    int CurrentCoinsNumber = 100;

    // The player car's parts, found at start.
    Ref<CarHealth> health;
    Ref<ManualNitro> nitro;
    Ref<SimpleVehicle> vehicle;
    std::vector<Ref<MachineGun>> machineGuns;

    /// One level up while not at the last price, charging the new level's price from the
    /// table's coins (never below 0). It doesn't check the coins suffice and doesn't save.
    void UpgradeStat(StatsNames stat);
    /// At the last value (true for a stat without an entry).
    bool isStatHasMaximumLevel(StatsNames stat) const;
    /// The level, or -1 without an entry.
    int GetCurrentLevelForStat(StatsNames stat) const;
    /// The price of a level, or -1 past the end or without an entry.
    float GetCostForStatLevel(StatsNames stat, int level) const;
    /// Pushes each entry's value at its level into the car's parts (see above).
    void UpdatePlayerComponents();
    /// Writes every level and the table's coins, as one group.
    void SaveStatsToSettings();
    /// CurrentCoinsNumber = max(0, CurrentCoinsNumber - n).
    void DecreaseCoins(int n);

    static void describe(ComponentType<PlayerStats>& t);

protected:
    void start() override;

private:
    StatsEntry* entryFor(StatsNames stat) const;
    void findCarParts();
};

}  // namespace ironlap
