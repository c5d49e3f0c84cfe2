#include "platform/render/gl/WindowedLoop.h"

#include <SDL.h>

#include "platform/engine/World.h"
#include "platform/render/gl/Window.h"

namespace ironlap {

uint64_t runWindowedLoop(World& world, Window& window, const WindowedLoopSettings& settings) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    uint64_t frames = 0;
    while (!window.closeRequested() && (settings.maxFrames == 0 || frames < settings.maxFrames)) {
        window.pollEvents();
        if (window.closeRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto seconds = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        world.runFrame(settings.fixedFrameTime > 0 ? settings.fixedFrameTime : seconds);
        window.swap();
        ++frames;
        if (settings.afterFrame) settings.afterFrame();

        // Sleep off what is left of the frame's share of a second (with vsync on, a target below
        // the display's rate then skips refreshes; at or above it the swap already paced us).
        const int fps = settings.targetFrameRate ? settings.targetFrameRate() : 0;
        if (fps > 0) {
            const double budget = 1.0 / fps;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return frames;
}

}  // namespace ironlap
