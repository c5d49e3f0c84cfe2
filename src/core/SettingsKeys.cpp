/*
 * Builds the keys whose names vary by car, item, stat or milestone, returning each by value;
 * upgradeEffect instead refers to a fixed key.
 */
#include "core/SettingsKeys.h"

namespace ironlap::SettingsKeys {

SettingsKey<std::string> InCollection(std::string_view carObjectName) {
    return {std::string(kInCollectionPrefix) + std::string(carObjectName), ""};
}

const SettingsKey<int>& upgradeEffect(UpgradeEffects effect) {
    // The enum's value is the index, so it must be 0 to 2.
    return effectNames[static_cast<size_t>(effect)];
}

// An item named "Tyres" gives "ShopItemTyresActivated".
SettingsKey<int> ShopItemActivated(std::string_view itemName) {
    return {std::string(kShopItemPrefix) + std::string(itemName) + std::string(kShopItemSuffix), 0};
}

SettingsKey<int> playersLevel(std::string_view statName) {
    return {"playersLevel" + std::string(statName), 0};
}

SettingsKey<int> Ach(int milestone) {
    return {"Ach" + std::to_string(milestone), 0};
}

SettingsKey<int> Achievement(int milestone) {
    return {"Achievement" + std::to_string(milestone), 0};
}

}  // namespace ironlap::SettingsKeys
