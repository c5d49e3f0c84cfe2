/*
 * Reads and changes the saved coins, cars, colour, levels, name and upgrade items directly in the
 * settings store. No value is cached, so two PlayerProgress objects over the same store see each
 * other's changes. checkSavedProgress repairs stored values against the limits it is given, while
 * several readers below still guard against bad values themselves. Operations that write several
 * related keys open a settings group first and hold it until they return.
 */
#include "progression/PlayerProgress.h"

#include <algorithm>
#include <limits>

#include "core/NickNames.h"
#include "platform/engine/Diagnostics.h"

namespace ironlap {
int PlayerProgress::checkSavedProgress(const ProgressLimits& limits) {
    // Held to the end of the function, so the repairs made through clampKey and the direct writes
    // further down belong to one group.
    auto together = settings_.group();
    int repaired = 0;
    // An integer key outside [low, high] is set to the nearest end of the range.
    const auto clampKey = [&](const SettingsKey<int>& key, int low, int high) {
        // A missing key is left missing rather than written with its default, and it doesn't count
        // as repaired.
        if (!settings_.has(key)) return;
        const int value = settings_.get(key);
        const int fixed = std::clamp(value, low, high);
        if (fixed == value) return;
        logWarning("Saved progress: \"" + key.name + "\" is " + std::to_string(value) + ", outside " +
                   std::to_string(low) + ".." + std::to_string(high) + "; using " + std::to_string(fixed));
        settings_.set(key, fixed);
        ++repaired;
    };
    // At least one level is assumed, because std::clamp needs low <= high and the LevelNumber
    // range starts at 1.
    const int levels = std::max(limits.levels, 1);
    clampKey(SettingsKeys::Coins, 0, kMostCoins);
    clampKey(SettingsKeys::LevelNumber, 1, levels);
    clampKey(SettingsKeys::WinLevels, 0, levels);
    // Colours and stat levels are only checked for negatives here. Their upper ends depend on the
    // car's colour count and the stat's value list, and are applied where those are known.
    constexpr int kNoLimit = std::numeric_limits<int>::max();
    clampKey(SettingsKeys::MyColour, 0, kNoLimit);
    for (const SettingsKey<int>* flag : {&SettingsKeys::FirstTimeRun, &SettingsKeys::FirstTimeTutorRun})
        clampKey(*flag, 0, 1);
    for (int n = 1; n <= 5; ++n) clampKey(SettingsKeys::Ach(n), 0, 1);
    // Item names aren't known here, so the flags are found by their key's prefix and suffix.
    for (const std::string& key : settings_.keysStartingWith(SettingsKeys::kShopItemPrefix))
        if (key.ends_with(SettingsKeys::kShopItemSuffix)) clampKey(SettingsKey<int>{key, 0}, 0, 1);
    for (const std::string_view stat : SettingsKeys::statNames)
        clampKey(SettingsKeys::playersLevel(stat), 0, kNoLimit);

    // Ownership of cars the garage doesn't have: reported, left in place, never counted.
    for (const std::string& key : settings_.keysStartingWith(SettingsKeys::kInCollectionPrefix)) {
        const std::string car = key.substr(SettingsKeys::kInCollectionPrefix.size());
        if (std::find(limits.cars.begin(), limits.cars.end(), car) != limits.cars.end()) continue;
        logWarning("Saved progress: \"" + key + "\" names a car the garage doesn't have; ignored");
        ++repaired;
    }
    // The selected car must be one of the list, and owned (the first car always is).
    if (settings_.has(SettingsKeys::SelectedCar)) {
        const int index = settings_.get(SettingsKeys::SelectedCar);
        const bool known = index >= 0 && index < static_cast<int>(limits.cars.size());
        // The order of the tests matters: the list is indexed only once the index is known to be
        // inside it. Index 0 skips the ownership key, since the first car counts as owned even
        // without one. With four cars, 4 and -1 are unknown, and 2 is kept only if the third car
        // is owned.
        if (!known || (index > 0 && !owns(limits.cars[static_cast<size_t>(index)]))) {
            logWarning("Saved progress: \"" + SettingsKeys::SelectedCar.name + "\" is " +
                       std::to_string(index) + (known ? ", a car not owned" : ", not a car of the garage") +
                       "; using 0");
            settings_.set(SettingsKeys::SelectedCar, 0);
            ++repaired;
        }
    }
    if (settings_.has(SettingsKeys::PlayerName)) {
        const std::string stored = settings_.get(SettingsKeys::PlayerName);
        const std::string clean = cleanPlayerName(stored);
        if (clean != stored) {
            if (clean.empty()) {
                logWarning("Saved progress: \"" + SettingsKeys::PlayerName.name +
                           "\" has nothing printable; using \"" + SettingsKeys::PlayerName.fallback + "\"");
                // Removing the key, instead of storing an empty text, lets later reads return the
                // key's fallback.
                settings_.remove(SettingsKeys::PlayerName);
            } else {
                logWarning("Saved progress: \"" + SettingsKeys::PlayerName.name +
                           "\" was too long or held characters that can't be shown; using \"" + clean + "\"");
                settings_.set(SettingsKeys::PlayerName, clean);
            }
            ++repaired;
        }
    }
    return repaired;
}

int PlayerProgress::coins() const {
    return settings_.get(SettingsKeys::Coins);
}

int PlayerProgress::giveCoins(int amount) {
    // A stored balance outside the range is brought into it before the sum, so this call also
    // repairs it.
    const int balance = std::clamp(coins(), 0, kMostCoins);
    // The room left is computed before adding, so the sum can't overflow. With 999,999,990 coins
    // and an amount of 20, min(9, 20) adds 9. An amount of 0 or less adds nothing, but the balance
    // is still written.
    const int next = amount > 0 ? std::min(kMostCoins - balance, amount) + balance : balance;
    settings_.set(SettingsKeys::Coins, next);
    return next;
}

int PlayerProgress::collectCoin() {
    // Opened before giveCoins so that its write falls into the same group as the milestone and the
    // score.
    auto together = settings_.group();
    const int balance = giveCoins(1);
    // From the highest milestone down: the first one reached and still missing, and only one a coin.
    int granted = 0;
    // If a balance reaches 100 with milestones 1 and 2 both missing, this coin grants 2 and the
    // next one, at 101, grants 1. The loop stops as soon as granted is set.
    for (int n = 5; n >= 1 && granted == 0; --n) {
        if (balance < kMilestones[n - 1] || settings_.get(SettingsKeys::Ach(n)) != 0) continue;
        settings_.set(SettingsKeys::Ach(n), 1);
        settings_.set(SettingsKeys::Achievement(n), 1);
        granted = n;
    }
    settings_.set(SettingsKeys::LeaderBoardScores, balance);
    return granted;
}

bool PlayerProgress::owns(std::string_view carObjectName) const {
    return !settings_.get(SettingsKeys::InCollection(carObjectName)).empty();
}

PlayerProgress::Purchase PlayerProgress::buyCar(std::string_view carObjectName, int price) {
    // Ownership is tested before the balance, so a repeated purchase reports AlreadyOwned even
    // when the coins are short, and never charges twice.
    if (owns(carObjectName)) return Purchase::AlreadyOwned;
    const int balance = coins();
    if (balance < price) return Purchase::LessCoins;
    auto together = settings_.group();
    // A price equal to the balance is accepted and leaves 0. A negative price takes nothing
    // instead of adding coins.
    settings_.set(SettingsKeys::Coins, balance - std::max(price, 0));
    settings_.set(SettingsKeys::InCollection(carObjectName), SettingsKeys::kOwned);
    return Purchase::Bought;
}

bool PlayerProgress::selectCar(int index, std::string_view carObjectName) {
    // The index and the name aren't compared with each other; the caller must pass both from the
    // same garage entry.
    if (index < 0 || !owns(carObjectName)) return false;
    settings_.set(SettingsKeys::SelectedCar, index);
    return true;
}

int PlayerProgress::selectedCar() const {
    // Only the lower end is guarded, as the number of cars isn't known here.
    return std::max(settings_.get(SettingsKeys::SelectedCar), 0);
}

int PlayerProgress::colour(int colourCount) const {
    if (colourCount <= 0) return 0;
    const int stored = settings_.get(SettingsKeys::MyColour);
    // The remainder in C++ keeps the sign of the stored value, so the count is added before the
    // second one. With 4 colours, 5 gives 1, and -1 gives -1 + 4 = 3.
    return ((stored % colourCount) + colourCount) % colourCount;
}

int PlayerProgress::nextColour(int colourCount) {
    // Steps from the wrapped index, not the raw one: stored 5 with 4 colours is shown as 1, so the
    // next is 2. Without colours, 0 is stored.
    const int next = colourCount > 0 ? (colour(colourCount) + 1) % colourCount : 0;
    settings_.set(SettingsKeys::MyColour, next);
    return next;
}

bool PlayerProgress::isLevelOpen(int level) const {
    // Level 1 needs 0 wins. With two levels won, levels 1 to 3 are open and 4 is not.
    return level >= 1 && level <= TOTALLEVEL && settings_.get(SettingsKeys::WinLevels) >= level - 1;
}

bool PlayerProgress::startLevel(int level) {
    if (!isLevelOpen(level)) return false;
    settings_.set(SettingsKeys::LevelNumber, level);
    return true;
}

std::string PlayerProgress::sceneOfLevel(int level) {
    return "Level" + std::to_string(level);
}

std::string PlayerProgress::playerName() const {
    // Cleaned again on reading, so a bad name is handled even if checkSavedProgress hasn't run.
    const std::string clean = cleanPlayerName(settings_.get(SettingsKeys::PlayerName));
    return upperCaseName(clean.empty() ? SettingsKeys::PlayerName.fallback : clean);
}

std::string PlayerProgress::setPlayerName(std::string_view typed) {
    std::string clean = cleanPlayerName(typed);
    if (!clean.empty()) settings_.set(SettingsKeys::PlayerName, clean);
    return clean;
}

int PlayerProgress::upgradeSum(UpgradeEffects effect) const {
    return settings_.get(SettingsKeys::upgradeEffect(effect));
}

bool PlayerProgress::isItemActive(std::string_view itemName) const {
    return settings_.get(SettingsKeys::ShopItemActivated(itemName)) == 1;
}

bool PlayerProgress::toggleUpgradeItem(std::string_view itemName, UpgradeEffects effect, int effectValue) {
    // The flag decides the sign of the change, so it is read before anything is written. The
    // caller must pass the same effect and value for both switches of an item: 15 on a sum of 20
    // gives 35, and switching off returns it to 20 only with 15 again.
    const bool on = !isItemActive(itemName);
    auto together = settings_.group();
    settings_.add(SettingsKeys::upgradeEffect(effect), on ? effectValue : -effectValue);
    settings_.set(SettingsKeys::ShopItemActivated(itemName), on ? 1 : 0);
    return on;
}

}  // namespace ironlap
