#pragma once
// Wiring shared by the game and the simulator: component registration and the World's systems.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/World.h"

namespace ironlap {

/// Registers every component class of the game with the scene loader (idempotent).
void registerAllComponents();

/// The folder holding scenes/ and templates/: $IRONLAP_ASSETS, else ./assets, else the source tree's.
std::filesystem::path findAssetRoot();

/// A World with the headless backends (for the simulator and tests).
std::unique_ptr<World> makeHeadlessWorld(uint64_t seed);

}  // namespace ironlap
