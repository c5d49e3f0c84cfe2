/*
 * Sets the target frame rate, measures the real one and fixes a camera's aspect ratio. The
 * counter's frameUpdate() adds up per-frame rates, while its FPS() sequence averages them, writes
 * the label and clears the sums for the next reading.
 */
#include "shell/FrameRate.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/os/OsServices.h"
#include "platform/render/Camera.h"

namespace ironlap {

void PerformanceSettings::created() {
    if (targetFPS > 0) OsServices::of(world()).setTargetFrameRate(targetFPS);
}

void PerformanceSettings::frameUpdate() {
    if (regularGCCollect && world().time().frameCount % 30 == 0) OsServices::of(world()).collectGarbage();
}

void SetFPS::start() {
    OsServices::of(world()).setTargetFrameRate(60);
}

void FPSCounter::start() {
    OsServices::of(world()).setTargetFrameRate(60);
    startSequence("FPS", FPS());
}

void FPSCounter::frameUpdate() {
    const float frameTime = world().time().unscaledDeltaTime;
    // Dividing the time scale by real frame time gives 50 for a 0.02 s frame at normal speed, but
    // 25 at half speed. Frames of zero length add nothing, which avoids a division by zero.
    if (frameTime > 0) accum += world().time().timeScale / frameTime;
    ++frames;
}

Sequence FPSCounter::FPS() {
    for (;;) {
        // This is the mean of the frames' rates: frames at 60 and 30 read as 45.
        const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0;
        char text[48];
        std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), static_cast<double>(fps));
        color = fps >= 30 ? Vec4{0, 1, 0, 1} : fps > 10 ? Vec4{1, 0, 0, 1} : Vec4{1, 1, 0, 1};
        if (Label* l = label.get()) {
            l->setText(text);
            l->color = color;
        }
        accum = 0;
        frames = 0;
        co_await waitSeconds(frequency);
    }
}

void ScreenAdjust::created() {
    if (Camera* camera = getComponent<Camera>())
        camera->setAspect(kAspect);
    else
        logWarning("ScreenAdjust on '" + object().path() + "': no camera on its object");
}

}  // namespace ironlap
