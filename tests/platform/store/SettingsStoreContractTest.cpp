// Behaviour every settings store shares, run against each backend.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

using test::StoredValue;

// One store implementation under test. An entry in kBackends is enough to run every test below
// against it; make gets the test's own empty folder, for backends that need a file.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const test::TempFolder&)> make;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Backend& value, std::ostream* out) {
    *out << value.name;
}

const Backend kBackends[] = {
    {"Memory", [](const test::TempFolder&) { return std::make_unique<MemorySettingsStore>(); }},
    {"Sqlite",
     [](const test::TempFolder& folder) {
         return std::make_unique<SqliteSettingsStore>(folder / "settings.db");
     }},
};

// Members are destroyed in reverse order: the store closes first, then its folder is removed, and
// the capture goes last. Declared first, the capture also covers the opening of the store in
// SetUp().
class SettingsStoreContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store = GetParam().make(folder); }
    void TearDown() override {
        // Every test here thus also demands that the store reported nothing. The message is built
        // only when the check fails, so front() isn't called on an empty list.
        EXPECT_TRUE(diagnostics.entries().empty()) << diagnostics.entries().front().text;
    }

    DiagnosticCapture diagnostics;
    test::TempFolder folder;
    std::unique_ptr<SettingsStore> store;
};

// Everything is written before anything is read, so a value that disturbs another key's entry is
// noticed too.
TEST_P(SettingsStoreContract, EveryTypeRoundTripsExactly) {
    for (const StoredValue& entry : test::awkwardValues()) test::writeValue(*store, entry);
    for (const StoredValue& entry : test::awkwardValues()) test::expectHolds(*store, entry);
}

// Without a default argument the result is 0, 0.0f or an empty string; a given one is returned
// unchanged.
TEST_P(SettingsStoreContract, MissingKeysGiveTheCallersDefault) {
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getInt("Coins"), 0);
    EXPECT_EQ(store->getInt("FirstTimeTutorRun", 1), 1);
    EXPECT_EQ(store->getFloat("musicVolume"), 0.0f);
    EXPECT_EQ(store->getFloat("musicVolume", 0.5f), 0.5f);
    EXPECT_EQ(store->getString("InCollectionCar2"), "");
    EXPECT_EQ(store->getString("PlayerName", "PLAYER"), "PLAYER");
}

// Values are never converted between types: the text "12" read as an integer gives the default -1,
// not 12. The defaults differ from the stored values, so a conversion would show.
TEST_P(SettingsStoreContract, AReadOfAnotherTypeGivesTheDefaultAndAWriteReplacesTheType) {
    store->setInt("AsInt", 5);
    store->setFloat("AsFloat", 2.5f);
    store->setString("AsString", "12");
    EXPECT_EQ(store->getFloat("AsInt", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("AsInt", "d"), "d");
    EXPECT_EQ(store->getInt("AsFloat", -1), -1);
    EXPECT_EQ(store->getString("AsFloat", "d"), "d");
    EXPECT_EQ(store->getInt("AsString", -1), -1);
    EXPECT_EQ(store->getFloat("AsString", -1.0f), -1.0f);

    // The key keeps a single value. After this write the integer 5 is gone, and an integer read
    // gives the default.
    store->setString("AsInt", "now text");
    EXPECT_EQ(store->getInt("AsInt", -1), -1);
    EXPECT_EQ(store->getString("AsInt"), "now text");
    store->setInt("AsString", 7);
    EXPECT_EQ(store->getInt("AsString"), 7);
    EXPECT_EQ(store->getString("AsString", "d"), "d");
}

TEST_P(SettingsStoreContract, KeysAreCaseSensitive) {
    store->setInt("Coins", 1);
    store->setInt("coins", 2);
    EXPECT_EQ(store->getInt("Coins"), 1);
    EXPECT_EQ(store->getInt("coins"), 2);
    EXPECT_FALSE(store->hasKey("COINS"));
    // Deleting a spelling that was never stored must leave both other keys alone.
    store->deleteKey("COINS");
    EXPECT_EQ(store->getInt("Coins"), 1);
}

TEST_P(SettingsStoreContract, DeleteKeyRemovesOneKeyAndDeleteAllEveryKey) {
    store->setInt("Coins", 30);
    store->setFloat("sfxVolume", 0.25f);
    store->setString("PlayerName", "ACE");
    store->deleteKey("sfxVolume");
    // Deleting an unknown key does nothing and, by the check in TearDown(), reports nothing.
    store->deleteKey("NeverWritten");
    EXPECT_FALSE(store->hasKey("sfxVolume"));
    EXPECT_EQ(store->getFloat("sfxVolume", 1.0f), 1.0f);
    EXPECT_EQ(store->getInt("Coins"), 30);
    EXPECT_EQ(store->getString("PlayerName"), "ACE");

    store->deleteAll();
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_FALSE(store->hasKey("PlayerName"));
    store->setInt("Coins", 1);  // still usable afterwards
    EXPECT_EQ(store->getInt("Coins"), 1);
}

// The keys are written out of order, so the sorted result can't be mere insertion order.
// "incollectionCar3" is left out because case counts, and the key ending in \xC3\xA9 comes last
// because bytes compare as unsigned: 0xC3 is above '2', which is 0x32.
TEST_P(SettingsStoreContract, KeysStartingWithAPrefixAreListedInByteOrder) {
    for (const char* key : {"InCollectionCar2", "InCollectionCar1", "incollectionCar3", "InCollection",
                            "In%Collection", "InCollectionCar\xC3\xA9", "Coins"})
        store->setString(key, "True");
    EXPECT_EQ(store->keysStartingWith("InCollection"),
              (std::vector<std::string>{"InCollection", "InCollectionCar1", "InCollectionCar2",
                                        "InCollectionCar\xC3\xA9"}));
    // Nothing of the prefix is a pattern: "%" and "_" match only themselves.
    EXPECT_EQ(store->keysStartingWith("In%"), (std::vector<std::string>{"In%Collection"}));
    // As a LIKE pattern, "In_" would need exactly three characters, but followed by a wildcard it
    // would match "InCollection"; taken literally it matches none of the keys.
    EXPECT_TRUE(store->keysStartingWith("In_").empty());
    // Every key starts with the empty prefix, so all seven written above are listed.
    EXPECT_EQ(store->keysStartingWith("").size(), 7u);
}

// A group delays saving, not visibility: inside it a read already gives the new 70, not the
// earlier 100.
TEST_P(SettingsStoreContract, AGroupOfWritesIsReadBackInsideAndAfterIt) {
    store->setInt("Coins", 100);
    {
        // The group lasts until the end of its block, and the store must outlive it.
        SettingsWriteGroup together(*store);
        store->setInt("Coins", 70);
        {
            SettingsWriteGroup inner(*store);  // nested: saved with the outer group
            store->setString("InCollectionCar2", "True");
        }
        // The inner group has ended but the outer one is still open; the writes of both must be
        // readable at this point.
        EXPECT_EQ(store->getInt("Coins"), 70);
        EXPECT_TRUE(store->hasKey("InCollectionCar2"));
    }
    EXPECT_EQ(store->getInt("Coins"), 70);
    EXPECT_EQ(store->getString("InCollectionCar2"), "True");
    store->setInt("Coins", 5);  // writes after the group are saved one by one again
    EXPECT_EQ(store->getInt("Coins"), 5);
}

// The backend's name is appended to each test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreContract, ::testing::ValuesIn(kBackends),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace ironlap
