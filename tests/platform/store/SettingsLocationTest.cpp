// Where the player's settings file lives, and the process-wide store game code reads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "StoreTestSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsLocation.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

/// Sets (or with nullopt, unsets) an environment variable and restores it afterwards.
class ScopedEnvironment {
public:
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once the variable is changed. A missing value and an empty one are different cases: nullopt
    // unsets, "" sets an empty variable.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that didn't exist before is unset again, not left empty.
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME; only an
// absolute one wins over it.
TEST(SettingsLocation, FollowsXdgDataHomeThenTheHomeFolder) {
    struct Case {
        std::optional<std::string> xdg;
        std::string home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/ironlap/settings.db"},
        {std::nullopt, "/home/me", "/home/me/.local/share/ironlap/settings.db"},
        {"", "/home/me", "/home/me/.local/share/ironlap/settings.db"},
        {"relative/data", "/home/me", "/home/me/.local/share/ironlap/settings.db"},  // only absolute counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with each round, so no case sees the variables of the one before.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(defaultSettingsPath(), std::filesystem::path(c.expected));
        EXPECT_EQ(playerDataFolder(), std::filesystem::path(c.expected).parent_path());
    }
}

TEST(SettingsLocation, TheDefaultStoreCreatesTheDataFolderAndKeepsValues) {
    test::TempFolder folder;
    // The "share" folder doesn't exist yet, so opening the store has to create it and the ironlap
    // folder inside.
    ScopedEnvironment xdg("XDG_DATA_HOME", (folder / "share").string());
    DiagnosticCapture diagnostics;
    {
        // The block closes this store before the next one opens, so the name read back below comes
        // from the file, not from memory.
        std::unique_ptr<SettingsStore> store = openDefaultSettingsStore();
        store->setString("PlayerName", "ACE");
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "share/ironlap/settings.db"));
    EXPECT_EQ(openDefaultSettingsStore()->getString("PlayerName"), "ACE");
    // Creating a missing folder and file is a normal first start and must report nothing.
    EXPECT_TRUE(diagnostics.entries().empty());
}

TEST(SettingsStoreAccess, GameCodeReachesTheInstalledStore) {
    auto fresh = std::make_unique<MemorySettingsStore>();
    // Taken before the move, to compare addresses and to look into the store directly later.
    MemorySettingsStore* installed = fresh.get();
    // The displaced store is handed back to the caller. It is kept here and reinstalled at the
    // end, so later tests in this process find the store they would have had.
    std::unique_ptr<SettingsStore> previous = installSettingsStore(std::move(fresh));
    ASSERT_NE(previous, nullptr);  // there is always a store, even before the first install

    EXPECT_EQ(&settingsStore(), installed);
    settingsStore().setInt("Coins", 12);
    EXPECT_EQ(installed->getInt("Coins"), 12);

    // The returned store is dropped at once, which destroys the one behind installed. From here on
    // that pointer must not be dereferenced.
    installSettingsStore(nullptr);  // an empty install puts back a fresh in-memory store
    EXPECT_NE(&settingsStore(), installed);
    EXPECT_FALSE(settingsStore().hasKey("Coins"));
    settingsStore().setInt("Coins", 1);
    EXPECT_EQ(settingsStore().getInt("Coins"), 1);

    installSettingsStore(std::move(previous));
}

}  // namespace
}  // namespace ironlap
