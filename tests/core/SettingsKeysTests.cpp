#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Settings.h"
#include "platform/store/MemorySettingsStore.h"

namespace ironlap {
namespace {

// A fresh install has no keys: every read gives the key's default.
TEST(SettingsKeysTest, MissingKeysReadTheirDefaults) {
    MemorySettingsStore store;
    const Settings settings(store);
    EXPECT_EQ(settings.get(SettingsKeys::LevelNumber), 0);
    EXPECT_EQ(settings.get(SettingsKeys::LevelNumber, 1), 1);  // the next race's reading
    EXPECT_EQ(settings.get(SettingsKeys::FirstTimeTutorRun), 1);
    EXPECT_EQ(settings.get(SettingsKeys::NextRaceNumber), 1);
    EXPECT_EQ(settings.get(SettingsKeys::Coins), 0);
    EXPECT_EQ(settings.get(SettingsKeys::PlayerName), "PLAYER");
    EXPECT_EQ(settings.get(SettingsKeys::InCollection("Car2")), "");
    EXPECT_FLOAT_EQ(settings.get(SettingsKeys::sfxVolume), 1.0f);
    EXPECT_FALSE(settings.has(SettingsKeys::rateCounter));
    EXPECT_EQ(store.size(), 0u);  // reading writes nothing
}

// Values of each type land under the key's exact name, which is what saved progress is kept under.
TEST(SettingsKeysTest, WritesRoundTripUnderTheStoredNames) {
    MemorySettingsStore store;
    Settings settings(store);
    settings.set(SettingsKeys::LevelNumber, 3);
    settings.set(SettingsKeys::musicVolume, 0.3f);
    settings.set(SettingsKeys::PlayerName, "ace");
    settings.set(SettingsKeys::upgradeEffect(UpgradeEffects::Handling), 12);

    EXPECT_EQ(settings.get(SettingsKeys::LevelNumber), 3);
    EXPECT_FLOAT_EQ(settings.get(SettingsKeys::musicVolume), 0.3f);
    EXPECT_EQ(settings.get(SettingsKeys::PlayerName), "ace");
    EXPECT_EQ(settings.get(SettingsKeys::Handling), 12);
    EXPECT_EQ(store.getInt("LevelNumber"), 3);
    EXPECT_FLOAT_EQ(store.getFloat("musicVolume"), 0.3f);
    EXPECT_EQ(store.getString("PlayerName"), "ace");
    EXPECT_EQ(store.getInt("Handling"), 12);

    settings.remove(SettingsKeys::PlayerName);
    EXPECT_EQ(settings.get(SettingsKeys::PlayerName), "PLAYER");
}

// A key that holds another type reads as missing, as the store promises.
TEST(SettingsKeysTest, AValueOfAnotherTypeReadsTheDefault) {
    MemorySettingsStore store;
    store.setString("FirstTimeTutorRun", "yes");
    EXPECT_EQ(Settings(store).get(SettingsKeys::FirstTimeTutorRun), 1);
}

TEST(SettingsKeysTest, PatternKeysJoinTheirParts) {
    EXPECT_EQ(SettingsKeys::InCollection("Car1").name, "InCollectionCar1");
    EXPECT_EQ(SettingsKeys::ShopItemActivated("Turbo").name, "ShopItemTurboActivated");
    EXPECT_EQ(SettingsKeys::playersLevel("Armor").name, "playersLevelArmor");
    EXPECT_EQ(SettingsKeys::Ach(3).name, "Ach3");
    EXPECT_EQ(SettingsKeys::Achievement(5).name, "Achievement5");

    MemorySettingsStore store;
    Settings settings(store);
    settings.set(SettingsKeys::InCollection("Car1"), SettingsKeys::kOwned);
    EXPECT_EQ(store.getString("InCollectionCar1"), "True");
    EXPECT_EQ(settings.get(SettingsKeys::InCollection("Car3")), "");  // another car, not owned
}

// Counters: a missing key counts as its default, so the first count of "rateCounter" stores 1.
TEST(SettingsKeysTest, AddCountsFromTheDefault) {
    MemorySettingsStore store;
    Settings settings(store);
    settings.add(SettingsKeys::rateCounter, 1);
    EXPECT_EQ(store.getInt("rateCounter"), 1);
    settings.add(SettingsKeys::rateCounter, 1);
    EXPECT_EQ(store.getInt("rateCounter"), 2);
    settings.add(SettingsKeys::Coins, 20);   // a rewarded video
    settings.add(SettingsKeys::Coins, -15);  // a car bought
    EXPECT_EQ(settings.get(SettingsKeys::Coins), 5);
}

TEST(SettingsKeysTest, GameSettingsUseTheInstalledStore) {
    auto fresh = std::make_unique<MemorySettingsStore>();
    MemorySettingsStore& store = *fresh;
    std::unique_ptr<SettingsStore> previous = installSettingsStore(std::move(fresh));
    gameSettings().set(SettingsKeys::WinLevels, 2);
    EXPECT_EQ(store.getInt("WinLevels"), 2);
    installSettingsStore(std::move(previous));
}

}  // namespace
}  // namespace ironlap
