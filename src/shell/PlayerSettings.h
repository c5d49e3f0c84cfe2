#pragma once
// Opening the settings store the game reads and writes its progress through (settingsStore()).
// The game opens the player's file in the data folder at start; the simulator keeps to memory
// unless it is given a file, so that a test run never touches the player's progress.

#include <filesystem>

namespace ironlap {

// Both bring every saved value into its range once the store is installed
// (PlayerProgress::checkSavedProgress), with a warning naming each key they repair.

/// Installs the player's settings file ($XDG_DATA_HOME/ironlap/settings.db or the home folder's)
/// as the game's store. Without a usable file the store keeps the values in memory, with an error.
void openPlayerSettings();

/// Installs `file` as the game's store (created with its folder when missing).
void openSettingsFile(const std::filesystem::path& file);

}  // namespace ironlap
