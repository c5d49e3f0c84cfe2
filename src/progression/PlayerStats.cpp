/*
 * Keeps a level for each car stat, charges upgrades to the table's own coins and copies the values
 * of the current levels into the player car's components. start loads the levels first, then finds
 * the car's parts, and only then may apply the values, since applying needs both. An upgrade
 * changes just the level and the coins in memory: UpdatePlayerComponents must run for the car to
 * feel it, and SaveStatsToSettings for it to outlast the session.
 */
#include "progression/PlayerStats.h"

#include <algorithm>
#include <cmath>

#include "combat/CarHealth.h"
#include "combat/MachineGun.h"
#include "combat/ManualNitro.h"
#include "core/Settings.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

// The enum value is used as an index, so the order of StatsNames must match that of
// SettingsKeys::statNames.
std::string_view nameOf(StatsNames stat) {
    return SettingsKeys::statNames[static_cast<size_t>(stat)];
}

}  // namespace

void StatsEntry::describe(ComponentType<StatsEntry>& t) {
    t.name("StatsEntry")
        .field("statName", &StatsEntry::statName)
        .range(0, 3)
        .field("currentLevel", &StatsEntry::currentLevel)
        .field("values", &StatsEntry::values)
        .field("costs", &StatsEntry::costs);
}

void PlayerStats::describe(ComponentType<PlayerStats>& t) {
    t.name("PlayerStats")
        .field("Entries", &PlayerStats::Entries)
        .field("playerCar", &PlayerStats::playerCar)
        .field("applyAtStart", &PlayerStats::applyAtStart)
        .message("UpdatePlayerComponents", &PlayerStats::UpdatePlayerComponents)
        .message("SaveStatsToSettings", &PlayerStats::SaveStatsToSettings)
        .message("DecreaseCoins", &PlayerStats::DecreaseCoins);
}

void PlayerStats::start() {
    Settings settings = gameSettings();
    for (const Ref<StatsEntry>& ref : Entries) {
        StatsEntry* entry = ref.get();
        if (!entry) continue;
        const SettingsKey<int> key = SettingsKeys::playersLevel(nameOf(entry->statName));
        const int stored = settings.get(key);
        // The highest usable level. An entry without values gets 0, which keeps the clamp range
        // valid; with 5 values, a stored 7 becomes 4.
        const int last = std::max(static_cast<int>(entry->values.size()) - 1, 0);
        // Only the entry is corrected here; the stored level changes at the next
        // SaveStatsToSettings.
        entry->currentLevel = std::clamp(stored, 0, last);
        if (entry->currentLevel != stored)
            logWarning("Saved progress: \"" + key.name + "\" is " + std::to_string(stored) + ", outside 0.." +
                       std::to_string(last) + "; using " + std::to_string(entry->currentLevel));
    }
    // Each start sets the coins again, replacing whatever the field held and without reading the
    // saved playerCoins.
    CurrentCoinsNumber = 100;
    findCarParts();
    if (applyAtStart) UpdatePlayerComponents();
}

void PlayerStats::findCarParts() {
    SceneObject* car = playerCar.get();
    if (!car) car = world().find("PlayerCarBasic");
    // With no car the part references stay as they are, and UpdatePlayerComponents skips those
    // that are empty.
    if (!car) return;
    health.reset(car->getComponent<CarHealth>());
    nitro.reset(car->getComponentInChildren<ManualNitro>(true));
    vehicle.reset(car->getComponent<SimpleVehicle>());
    // Cleared first so that a repeated search doesn't list a gun twice.
    machineGuns.clear();
    for (MachineGun* gun : car->getComponentsInChildren<MachineGun>(true)) machineGuns.emplace_back(gun);
}

StatsEntry* PlayerStats::entryFor(StatsNames stat) const {
    // If two entries share a stat, the first one in the list answers for it; the loops over
    // Entries still treat both.
    for (const Ref<StatsEntry>& ref : Entries)
        if (StatsEntry* entry = ref.get(); entry && entry->statName == stat) return entry;
    return nullptr;
}

void PlayerStats::UpgradeStat(StatsNames stat) {
    StatsEntry* entry = entryFor(stat);
    // Stops at the last price. An empty cost list gives -1 as the last index, so even level 0 is
    // refused.
    if (!entry || entry->currentLevel >= static_cast<int>(entry->costs.size()) - 1) return;
    ++entry->currentLevel;
    // The level has already risen, so the price is that of the level just reached. With costs 0,
    // 50, 120, going from level 0 to 1 takes 50, and costs[0] isn't charged. The cast drops any
    // fraction of the price.
    DecreaseCoins(static_cast<int>(entry->costs[static_cast<size_t>(entry->currentLevel)]));
}

bool PlayerStats::isStatHasMaximumLevel(StatsNames stat) const {
    const StatsEntry* entry = entryFor(stat);
    // The end is measured on values here and on costs in UpgradeStat, so both agree on the last
    // level only when the two lists have equal length.
    return !entry || entry->currentLevel >= static_cast<int>(entry->values.size()) - 1;
}

int PlayerStats::GetCurrentLevelForStat(StatsNames stat) const {
    const StatsEntry* entry = entryFor(stat);
    return entry ? entry->currentLevel : -1;
}

float PlayerStats::GetCostForStatLevel(StatsNames stat, int level) const {
    const StatsEntry* entry = entryFor(stat);
    if (!entry || level < 0 || level >= static_cast<int>(entry->costs.size())) return -1;
    return entry->costs[static_cast<size_t>(level)];
}

void PlayerStats::UpdatePlayerComponents() {
    for (const Ref<StatsEntry>& ref : Entries) {
        const StatsEntry* entry = ref.get();
        // An entry without values is skipped too, since its level 0 is already past the end, and
        // the car keeps its own setting.
        if (!entry || entry->currentLevel < 0 ||
            entry->currentLevel >= static_cast<int>(entry->values.size()))
            continue;
        const float value = entry->values[static_cast<size_t>(entry->currentLevel)];
        switch (entry->statName) {
            case StatsNames::Armor:
                if (CarHealth* h = health.get()) h->DAMAGE_DEFLECTION_PERSENT = value;
                break;
            case StatsNames::Engine:
                if (SimpleVehicle* v = vehicle.get()) v->fakeMaxSpeed = value;
                break;
            case StatsNames::Nitro:
                // A value of 0 or less leaves the gauge as it is.
                if (ManualNitro* n = nitro.get(); n && value > 0) {
                    // Must be read before useTime changes, or a larger gauge would no longer count
                    // as full. Going from 5 to 8, a timer of 5 becomes 8 while a timer of 3 stays
                    // 3; going down to 2, it is cut to 2.
                    const bool full = n->useTimer >= n->useTime;  // a full gauge stays full
                    n->useTime = value;
                    n->useTimer = full ? value : std::min(n->useTimer, value);
                }
                break;
            case StatsNames::Weapon:
                if (machineGuns.empty()) logInfo("Player does not have any machine gun");
                for (const Ref<MachineGun>& gun : machineGuns)
                    if (MachineGun* g = gun.get()) g->DAMAGE_PERSENT = value;
                break;
        }
    }
}

void PlayerStats::SaveStatsToSettings() {
    Settings settings = gameSettings();
    // Holds the level writes and the coin write together until the function returns.
    auto together = settings.group();
    for (const Ref<StatsEntry>& ref : Entries)
        if (const StatsEntry* entry = ref.get())
            settings.set(SettingsKeys::playersLevel(nameOf(entry->statName)), entry->currentLevel);
    settings.set(SettingsKeys::playerCoins, CurrentCoinsNumber);
}

void PlayerStats::DecreaseCoins(int n) {
    // Spending more than the table holds ends at 0: 30 coins less 50 leaves 0, not -20.
    CurrentCoinsNumber = std::max(0, CurrentCoinsNumber - n);
}

}  // namespace ironlap
