/*
 * Works out the settings path from the environment and opens a store on it. An empty path stands
 * for "not known" and is passed from step to step, until opening the store turns it into an error
 * and an in-memory store.
 */
#include "platform/store/SettingsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    // A relative path would depend on the folder the game was started from, so it counts as unset.
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path homeFolder() {
    std::filesystem::path home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    // The user database is asked only when HOME gives no absolute path. The returned record
    // belongs to the C library, so its folder is copied into a path at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path playerDataFolder() {
    std::filesystem::path base = absoluteFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        const std::filesystem::path home = homeFolder();
        if (home.empty()) return {};
        base = home / ".local" / "share";
    }
    return base / "ironlap";
}

std::filesystem::path defaultSettingsPath() {
    const std::filesystem::path folder = playerDataFolder();
    // Appending to an empty folder would give "settings.db" in the working directory, hence the
    // test.
    return folder.empty() ? folder : folder / "settings.db";
}

std::unique_ptr<SettingsStore> openDefaultSettingsStore() {
    const std::filesystem::path file = defaultSettingsPath();
    if (file.empty()) {
        logError(
            "No home folder for the settings file (neither XDG_DATA_HOME nor HOME is set); "
            "progress will not be saved this session");
        return std::make_unique<MemorySettingsStore>();
    }
    return std::make_unique<SqliteSettingsStore>(file);
}

}  // namespace ironlap
