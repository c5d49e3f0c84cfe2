#pragma once
// The frame rate: the target the OS services hold (whichever component runs last decides it for
// a scene) and a frame counter on a label; and ScreenAdjust, which fixes its camera's shape.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

namespace ironlap {

class PerformanceSettings : public Component {
public:
    int targetFPS = 30;                      ///< above 0: the target frame rate
    int terrainMaxLod = 2;                   ///< for a terrain's height map; the tracks have none
    bool cameraUseOcclusionCulling = false;  ///< the renderer has no occlusion culling to switch
    bool regularGCCollect = false;           ///< a full garbage collection every 30th frame

    static void describe(ComponentType<PerformanceSettings>& t) {
        t.name("PerformanceSettings")
            .field("targetFPS", &PerformanceSettings::targetFPS)
            .field("terrainMaxLod", &PerformanceSettings::terrainMaxLod)
            .field("cameraUseOcclusionCulling", &PerformanceSettings::cameraUseOcclusionCulling)
            .field("regularGCCollect", &PerformanceSettings::regularGCCollect);
    }

protected:
    void created() override;
    void frameUpdate() override;
};

/// Sets the target frame rate to 60 at start.
class SetFPS : public Component {
public:
    static void describe(ComponentType<SetFPS>& t) { t.name("SetFPS"); }

protected:
    void start() override;
};

/// Frames per second, averaged over `frequency` seconds of game time, on a label coloured by the
/// figure: green at 30 or more, red above 10, yellow at 10 or less. Sets the target rate to 60.
class FPSCounter : public Component {
public:
    Ref<Label> label;
    float frequency = 0.5f;  ///< s of game time between two readings
    int nbDecimal = 1;       ///< decimals shown, 0..10
    float accum = 0;         ///< sum of the frames' rates since the last reading
    int frames = 1;
    Vec4 color{1, 1, 1, 1};

    static void describe(ComponentType<FPSCounter>& t) {
        t.name("FPSCounter")
            .field("label", &FPSCounter::label)
            .field("frequency", &FPSCounter::frequency)
            .range(0.01, 60)
            .field("nbDecimal", &FPSCounter::nbDecimal);
    }

protected:
    void start() override;
    void frameUpdate() override;

private:
    Sequence FPS();
};

/// Fixes the aspect ratio of the camera on its object at 1.6 (16:10) when it is created: the
/// picture keeps that shape whatever the window's (it stretches to the viewport).
class ScreenAdjust : public Component {
public:
    static constexpr float kAspect = 1.6f;

    static void describe(ComponentType<ScreenAdjust>& t) { t.name("ScreenAdjust"); }

protected:
    void created() override;
};

}  // namespace ironlap
