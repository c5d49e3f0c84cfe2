/*
 * Switches level objects on and off by the stored level number, which counts from 1; an index
 * outside Levels does nothing.
 */
#include "shell/LevelManager.h"

#include "core/Settings.h"

namespace ironlap {

void LevelManager::show(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Levels.size())) return;
    if (SceneObject* level = Levels[static_cast<size_t>(index)].get()) level->setActive(on);
}

void LevelManager::start() {
    show(gameSettings().get(SettingsKeys::LevelNumber) - 1, true);  // a missing level reads 0
}

void LevelManager::NextLevel() {
    const int level = gameSettings().get(SettingsKeys::LevelNumber);
    show(level - 1, false);
    // The stored number is the next level's index.
    show(level, true);
}

}  // namespace ironlap
