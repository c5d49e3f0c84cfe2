#pragma once
// Wiring shared by the game and the simulator: component registration and the World's systems.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/World.h"

namespace ironlap {

class Window;
class ScriptedInputBackend;

/// Registers every component class of the game with the scene loader (idempotent).
void registerAllComponents();

/// The folder holding scenes/ and templates/: $IRONLAP_ASSETS, else ./assets, else the source tree's.
std::filesystem::path findAssetRoot();

struct HeadlessOptions {
    uint64_t seed = 1;
    bool render = false;  ///< add the null renderer (counts draws; costs a little per frame)
    /// Mix the sound into memory through OpenAL's loopback device (tests that listen) instead of
    /// the silent recorder; the caller renders it (OpenAlBackend::render).
    bool loopbackSound = false;
};

/// A World with the headless backends: physics, scripted input, silent sound, no screen.
/// `input` receives the scripted input backend, so that the caller can tilt and press keys.
std::unique_ptr<World> makeHeadlessWorld(const HeadlessOptions& options,
                                         ScriptedInputBackend** input = nullptr);

/// How the windowed game is put together beyond the window.
struct WindowedOptions {
    uint64_t seed = 1;
    bool ads = true;         ///< the local advert stand-in (false: no advert is ever ready)
    bool autopilot = false;  ///< the simulator's autopilot tilts for the player (pictures, demos)
    bool mute = false;       ///< the volume settings start at 0 (the stored ones stay)
    bool tuning = false;     ///< the handling tuning panel on the player's car in every race
};

/// A World that plays in `window`: OpenGL, SDL input, OpenAL sound (silent without a device) and
/// the local advert stand-in.
std::unique_ptr<World> makeWindowedWorld(Window& window, const WindowedOptions& options);

}  // namespace ironlap
