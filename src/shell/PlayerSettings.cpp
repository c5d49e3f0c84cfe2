/*
 * Puts a settings store in place and then has the saved progress checked. The order matters: the
 * check works on the installed store.
 */
#include "shell/PlayerSettings.h"

#include <memory>

#include "platform/engine/Diagnostics.h"
#include "platform/store/SettingsLocation.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "progression/PlayerProgress.h"

namespace ironlap {

void openPlayerSettings() {
    installSettingsStore(openDefaultSettingsStore());
    PlayerProgress().checkSavedProgress();
}

void openSettingsFile(const std::filesystem::path& file) {
    auto store = std::make_unique<SqliteSettingsStore>(file);
    // Asked before the move below, which leaves `store` empty.
    if (store->persistent()) logInfo("settings: " + file.string());
    installSettingsStore(std::move(store));
    PlayerProgress().checkSavedProgress();
}

}  // namespace ironlap
