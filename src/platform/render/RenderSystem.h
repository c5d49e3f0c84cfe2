#pragma once
// Draws the World once per frame, after the after-frame updates: every enabled camera's view of
// the enabled mesh renderers, particle emitters and trails, then the UI layer, through one
// backend (OpenGL in the window, the null backend headless).

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/UiCanvas.h"

namespace ironlap {

class Camera;
class ParticleEmitter;
class TrailRenderer;

class RenderSystem : public WorldSystem {
public:
    /// Receives the picture of a rendered frame (rows top down).
    using CaptureCallback = std::function<void(const Image&)>;
    /// Draws into the UI layer, in rising order, every frame.
    using UiDrawer = std::function<void(UiCanvas&)>;

    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    /// The render system of a World, or null.
    static RenderSystem* of(World& world) { return world.system<RenderSystem>(); }

    void render(World& world) override;

    RenderBackend& backend() { return *backend_; }
    /// Pixels of the picture drawn.
    Vec2 screenSize() const { return backend_->screenSize(); }
    /// Counts of the last frame.
    const RenderStats& stats() const { return backend_->stats(); }
    /// Frames rendered so far.
    uint64_t frameCount() const { return frames_; }

    /// The sky, fog and sun used when the scene has no SceneLighting.
    Environment& defaultEnvironment() { return environment_; }
    /// The environment of the last frame drawn.
    const Environment& environment() const { return lastEnvironment_; }

    /// The UI layer of the frame being built: draws made before render() show in this frame;
    /// it is emptied after each frame.
    UiCanvas& canvas() { return canvas_; }
    /// Registers a drawer called every frame in rising `order` (ties: in registration order);
    /// returns a handle for removeUiDrawer.
    int addUiDrawer(int order, UiDrawer drawer);
    void removeUiDrawer(int handle);

    /// Hands the picture of the first frame rendered at or after `atGameTime` seconds of
    /// unscaled time (Time::unscaledTime: a pause does not hold it back) to `done`; by default the
    /// next frame.
    void requestCapture(CaptureCallback done, double atGameTime = -std::numeric_limits<double>::infinity());
    size_t pendingCaptures() const { return captures_.size(); }

private:
    struct Drawer {
        int order;
        int handle;
        UiDrawer draw;
    };
    struct Capture {
        double at;
        CaptureCallback done;
    };
    void buildViews(World& world, RenderFrame& frame);
    struct Prepared;  // one renderer's values for this frame, shared by every view

    std::unique_ptr<RenderBackend> backend_;
    Environment environment_;
    Environment lastEnvironment_;
    UiCanvas canvas_;
    std::vector<Drawer> drawers_;
    std::vector<Drawer> addedWhileDrawing_;  // joins drawers_ once the frame's drawers have run
    bool drawing_ = false;                   // the drawers are running: removals only mark
    int nextDrawer_ = 1;
    std::vector<Capture> captures_;
    uint64_t frames_ = 0;
    // Kept from frame to frame, so that a steady frame allocates nothing.
    RenderFrame frame_;
    std::vector<Prepared> prepared_;
    std::vector<std::pair<ParticleEmitter*, const std::vector<ParticleSprite>*>> emitters_;
    std::vector<std::pair<TrailRenderer*, const std::vector<TrailVertex>*>> trails_;
    std::vector<Camera*> cameras_;
};

}  // namespace ironlap
