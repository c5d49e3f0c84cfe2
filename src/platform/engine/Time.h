#pragma once
// The clocks of the game loop.

#include <cstdint>

namespace ironlap {

/// Game time as components read it (World::time()).
struct Time {
    /// Game time in seconds since the World started (scaled by timeScale).
    double time = 0;
    /// Seconds since the World started, not scaled: it goes on while the game is paused
    /// (screenshots and scripted presses are timed by it).
    double unscaledTime = 0;
    /// Frame time in seconds, scaled; inside a physics step it reads as the step length.
    float deltaTime = 0;
    /// Frame time in seconds before scaling (clamped to maximumDeltaTime).
    float unscaledDeltaTime = 0;
    /// Physics step length in seconds (default 0.02).
    float fixedDeltaTime = 0.02f;
    /// Game time scale: 1 real time, 0 stops physics steps and second-waits.
    float timeScale = 1;
    /// Longest frame the loop accepts, in seconds; a longer one is cut to it.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Game seconds since the current scene finished loading.
    double timeSinceSceneLoad = 0;
    /// Frames run so far.
    uint64_t frameCount = 0;
    /// Physics steps run so far.
    uint64_t physicsStepCount = 0;
    /// True while the components' physics steps and the simulation run.
    bool inPhysicsStep = false;
};

}  // namespace ironlap
