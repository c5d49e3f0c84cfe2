#pragma once
// The game loop in a window: real time in, the World's frame (with its fixed physics steps),
// the picture out.

#include <cstdint>
#include <functional>

namespace ironlap {

class Window;
class World;

struct WindowedLoopSettings {
    /// Frames per second to hold at most (0: as fast as the display or the machine goes).
    /// Asked every frame, so that the game can change it while it runs.
    std::function<int()> targetFrameRate;
    /// Above 0: every frame advances the game by exactly this many seconds instead of the real
    /// time that passed (repeatable pictures for tests and screenshots), s.
    float fixedFrameTime = 0;
    /// Stops after this many frames (0: until the window closes).
    uint64_t maxFrames = 0;
    /// Called after every frame has been shown.
    std::function<void()> afterFrame;
};

/// Runs frames until the window is asked to close (close button, Escape) or `maxFrames`.
/// Each frame: pending window and input events, World::runFrame with the real time since the
/// last frame (the World runs the fixed physics steps it needs), then the picture is shown.
/// Returns the number of frames run.
uint64_t runWindowedLoop(World& world, Window& window, const WindowedLoopSettings& settings = {});

}  // namespace ironlap
