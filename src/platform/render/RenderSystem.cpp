/*
 * Builds one RenderFrame from a World on each render() call and hands it to the backend.
 * buildViews() gathers meshes, particles and trails once, then filters them through each camera's
 * layer mask, and the meshes through its frustum too. The UI drawers fill the canvas next, the
 * backend draws, and captures that are due receive the picture. The frame holds bare pointers to
 * meshes, materials, sprite lists and the canvas, so these must stay in place until renderFrame()
 * returns.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/LiveList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TrailRenderer.h"

namespace ironlap {

// The bounds are a world-space sphere, so each camera can cull and sort without going back to the
// renderer.
struct RenderSystem::Prepared {
    DrawItem item;
    Vec3 centre;   // of the bounds, world
    float radius;  // of the bounds, world
    int layer;
};

namespace {

// Length of the longest axis column. It keeps a bounding sphere large enough under uneven scale:
// axes scaled by 1, 3 and 2 give 3.
float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}
// Defined here because destroying the vector of Prepared needs the complete type, which the header
// only declares.
RenderSystem::~RenderSystem() = default;

int RenderSystem::addUiDrawer(int order, UiDrawer drawer) {
    const int handle = nextDrawer_++;
    if (drawing_) {
        // Pushing into drawers_ now could reallocate it and move the very function that is
        // running.
        addedWhileDrawing_.push_back({order, handle, std::move(drawer)});
        return handle;
    }
    drawers_.push_back({order, handle, std::move(drawer)});
    std::stable_sort(drawers_.begin(), drawers_.end(),
                     [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    return handle;
}

void RenderSystem::removeUiDrawer(int handle) {
    std::erase_if(addedWhileDrawing_, [handle](const Drawer& d) { return d.handle == handle; });
    if (drawing_) {
        // Erasing here would shift the list under the loop in render() and could destroy the
        // running drawer. Handles start at 1, which leaves 0 free as the mark.
        for (Drawer& d : drawers_)
            if (d.handle == handle) d.handle = 0;  // skipped now, dropped after the frame's drawers
        return;
    }
    std::erase_if(drawers_, [handle](const Drawer& d) { return d.handle == handle; });
}

void RenderSystem::requestCapture(CaptureCallback done, double atGameTime) {
    // An empty callback is dropped here, since calling it later would throw. The default time of
    // minus infinity is due at the next frame.
    if (done) captures_.push_back({atGameTime, std::move(done)});
}

void RenderSystem::buildViews(World& world, RenderFrame& frame) {
    std::vector<Prepared>& prepared = prepared_;
    prepared.clear();
    for (MeshRenderer* r : LiveList<MeshRenderer>::all()) {
        // The live list is not split by World, so renderers of other Worlds are skipped here.
        if (&r->world() != &world || !r->isActiveAndEnabled()) continue;
        const MeshPtr& mesh = r->currentMesh();
        if (!mesh) continue;
        Prepared p;
        p.item.mesh = mesh.get();
        p.item.material = r->material().get();
        p.item.model = r->transform().localToWorld();
        p.item.colour = p.item.material->drawColour();
        p.item.castShadows = r->castShadows;
        p.item.receiveShadows = r->receiveShadows;
        p.centre = Vec3(p.item.model * Vec4(mesh->bounds().centre(), 1));
        p.radius = mesh->bounds().radius() * largestScale(p.item.model);
        p.layer = r->object().layer();
        prepared.push_back(p);
    }

    // Particles and trails are built once and shared by the views.
    auto& emitters = emitters_;
    emitters.clear();
    for (ParticleEmitter* e : LiveList<ParticleEmitter>::all())
        if (&e->world() == &world && e->isActiveAndEnabled() && e->particleCount() > 0)
            emitters.push_back({e, &e->sprites()});
    auto& trails = trails_;
    trails.clear();
    // update() runs here once per frame rather than once per view, however many cameras there are.
    for (TrailRenderer* t : LiveList<TrailRenderer>::all())
        if (&t->world() == &world && t->isActiveAndEnabled()) trails.push_back({t, &t->update()});

    // An object outside the shadowed area can still throw a shadow into it, so casters are kept to
    // twice the distance: 50 m reaches 100 m, plus the item's own radius.
    const float shadowReach = frame.environment.shadowDistance * 2;
    Camera::allEnabled(world, cameras_);
    // Each camera's view reuses the one of the frame before, lists emptied but kept.
    if (frame.views.size() > cameras_.size()) frame.views.resize(cameras_.size());
    while (frame.views.size() < cameras_.size()) frame.views.emplace_back();
    for (size_t v = 0; v < cameras_.size(); ++v) {
        Camera* cam = cameras_[v];
        SceneView& view = frame.views[v];
        view.items.clear();
        view.shadowCasters.clear();
        view.particles.clear();
        view.trails.clear();
        view.culledItems = 0;
        view.camera = cam->view();
        view.camera.screenSize = frame.screenSize;
        view.clearColour = cam->drawSky;
        if (const MotionBlur* blur = cam->getComponent<MotionBlur>())
            view.blur = {blur->amount(), blur->clearRadius};
        const auto planes = view.camera.frustumPlanes();
        const Vec3 eye = view.camera.position, ahead = view.camera.forward();
        const auto mask = static_cast<unsigned>(cam->cullingMask);
        for (const Prepared& p : prepared) {
            // Layer 3 tests bit 3 of the mask, so layers must lie in 0 to 31. Items masked out
            // here do not count as culled.
            if (!(mask & (1u << static_cast<unsigned>(p.layer)))) continue;
            if (CameraView::sphereInFrustum(planes, p.centre, p.radius)) {
                DrawItem item = p.item;
                // Depth runs along the view axis, not straight to the item: 4 m ahead and 3 m
                // aside gives 4, not 5.
                item.viewDepth = glm::dot(p.centre - eye, ahead);
                view.items.push_back(item);
            } else {
                ++view.culledItems;
            }
            // Tested apart from the frustum, because an item off screen can still cast a shadow
            // into the picture.
            if (frame.environment.shadows && p.item.castShadows &&
                glm::length(p.centre - eye) < shadowReach + p.radius)
                view.shadowCasters.push_back(p.item);
        }
        auto seen = [mask](const Component& c) {
            return (mask & (1u << static_cast<unsigned>(c.object().layer()))) != 0;
        };
        for (auto& [e, sprites] : emitters)
            if (seen(*e))
                view.particles.push_back({sprites->data(), sprites->size(), e->textureResolved().get(),
                                          e->additive ? BlendMode::Additive : BlendMode::Transparent});
        // A ribbon needs two points to have a segment.
        for (auto& [t, points] : trails)
            if (seen(*t) && points->size() >= 2)
                view.trails.push_back({points->data(), points->size(), t->textureResolved().get(),
                                       t->additive ? BlendMode::Additive : BlendMode::Transparent});
    }
}

void RenderSystem::render(World& world) {
    RenderFrame& frame = frame_;
    frame.screenSize = backend_->screenSize();
    frame.gameTime = world.time().time;
    const SceneLighting* lighting = SceneLighting::of(world);
    // Has to be set before buildViews(), which reads the shadow settings from it.
    frame.environment = lighting ? lighting->environment() : environment_;
    buildViews(world, frame);

    canvas_.setScreenSize(frame.screenSize);
    // The list stays in place while it runs (no copy each frame): a drawer that unregisters one
    // only marks it, and one added meanwhile waits for the next frame.
    drawing_ = true;
    // The handle is checked at each step, so a drawer removed by an earlier one in this same frame
    // is not called.
    for (size_t i = 0; i < drawers_.size(); ++i)
        if (drawers_[i].handle != 0) drawers_[i].draw(canvas_);
    drawing_ = false;
    std::erase_if(drawers_, [](const Drawer& d) { return d.handle == 0; });
    if (!addedWhileDrawing_.empty()) {
        std::vector<Drawer> added = std::move(addedWhileDrawing_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        addedWhileDrawing_.clear();
        for (Drawer& d : added) {
            drawers_.push_back(std::move(d));
            std::stable_sort(drawers_.begin(), drawers_.end(),
                             [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
        }
    }
    frame.ui = &canvas_;

    backend_->renderFrame(frame);
    lastEnvironment_ = frame.environment;
    ++frames_;

    if (!captures_.empty()) {
        std::vector<Capture> due;
        std::vector<Capture> later;
        for (Capture& c : captures_)
            (c.at <= world.time().unscaledTime ? due : later).push_back(std::move(c));
        // The waiting captures are put back before any callback runs, so a callback may request
        // another capture without disturbing the loop over the due ones.
        captures_ = std::move(later);
        if (!due.empty()) {
            // Pixels are read once for all due captures, and not at all on frames without one.
            const Image picture = backend_->readPixels();
            for (Capture& c : due) c.done(picture);
        }
    }
    // Emptied after drawing rather than before, so that draws made between frames survive into the
    // next one.
    canvas_.clear();
}

}  // namespace ironlap
