#pragma once
// Where the player's settings file lives on the desktop:
//   $XDG_DATA_HOME/ironlap/settings.db, else ~/.local/share/ironlap/settings.db

#include <filesystem>
#include <memory>

#include "platform/store/SettingsStore.h"

namespace ironlap {

/// The player's data folder; empty when neither XDG_DATA_HOME nor a home folder is known.
/// XDG_DATA_HOME counts only when it is an absolute path.
std::filesystem::path playerDataFolder();

/// The settings file in the player's data folder; empty when there is no data folder.
std::filesystem::path defaultSettingsPath();

/// Opens the player's settings file, creating the data folder when missing. Never fails: without
/// a usable file it gives a store that keeps the values in memory (and says so in an error).
std::unique_ptr<SettingsStore> openDefaultSettingsStore();

}  // namespace ironlap
