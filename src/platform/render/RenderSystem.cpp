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
namespace {
// One renderer's values for this frame, shared by every view.
struct Prepared {
    DrawItem item;
    Vec3 centre;   // of the bounds, world
    float radius;  // of the bounds, world
    int layer;
};

float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}
RenderSystem::~RenderSystem() = default;

int RenderSystem::addUiDrawer(int order, UiDrawer drawer) {
    const int handle = nextDrawer_++;
    drawers_.push_back({order, handle, std::move(drawer)});
    std::stable_sort(drawers_.begin(), drawers_.end(),
                     [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    return handle;
}

void RenderSystem::removeUiDrawer(int handle) {
    std::erase_if(drawers_, [handle](const Drawer& d) { return d.handle == handle; });
}

void RenderSystem::requestCapture(CaptureCallback done, double atGameTime) {
    if (done) captures_.push_back({atGameTime, std::move(done)});
}

void RenderSystem::buildViews(World& world, RenderFrame& frame) {
    std::vector<Prepared> prepared;
    for (MeshRenderer* r : LiveList<MeshRenderer>::all()) {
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
    std::vector<std::pair<ParticleEmitter*, const std::vector<ParticleSprite>*>> emitters;
    for (ParticleEmitter* e : LiveList<ParticleEmitter>::all())
        if (&e->world() == &world && e->isActiveAndEnabled() && e->particleCount() > 0)
            emitters.push_back({e, &e->sprites()});
    std::vector<std::pair<TrailRenderer*, const std::vector<TrailVertex>*>> trails;
    for (TrailRenderer* t : LiveList<TrailRenderer>::all())
        if (&t->world() == &world && t->isActiveAndEnabled()) trails.push_back({t, &t->update()});

    const float shadowReach = frame.environment.shadowDistance * 2;
    for (Camera* cam : Camera::allEnabled(world)) {
        SceneView view;
        view.camera = cam->view();
        view.camera.screenSize = frame.screenSize;
        view.clearColour = cam->drawSky;
        if (const MotionBlur* blur = cam->getComponent<MotionBlur>())
            view.blur = {blur->amount(), blur->clearRadius};
        const auto planes = view.camera.frustumPlanes();
        const Vec3 eye = view.camera.position, ahead = view.camera.forward();
        const auto mask = static_cast<unsigned>(cam->cullingMask);
        for (const Prepared& p : prepared) {
            if (!(mask & (1u << static_cast<unsigned>(p.layer)))) continue;
            if (CameraView::sphereInFrustum(planes, p.centre, p.radius)) {
                DrawItem item = p.item;
                item.viewDepth = glm::dot(p.centre - eye, ahead);
                view.items.push_back(item);
            } else {
                ++view.culledItems;
            }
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
        for (auto& [t, points] : trails)
            if (seen(*t) && points->size() >= 2)
                view.trails.push_back({points->data(), points->size(), t->textureResolved().get(),
                                       t->additive ? BlendMode::Additive : BlendMode::Transparent});
        frame.views.push_back(std::move(view));
    }
}

void RenderSystem::render(World& world) {
    RenderFrame frame;
    frame.screenSize = backend_->screenSize();
    frame.gameTime = world.time().time;
    const SceneLighting* lighting = SceneLighting::of(world);
    frame.environment = lighting ? lighting->environment() : environment_;
    buildViews(world, frame);

    canvas_.setScreenSize(frame.screenSize);
    for (Drawer& d : std::vector<Drawer>(drawers_)) d.draw(canvas_);  // a copy: drawers may unregister
    frame.ui = &canvas_;

    backend_->renderFrame(frame);
    lastEnvironment_ = frame.environment;
    ++frames_;

    if (!captures_.empty()) {
        std::vector<Capture> due;
        std::vector<Capture> later;
        for (Capture& c : captures_) (c.at <= frame.gameTime ? due : later).push_back(std::move(c));
        captures_ = std::move(later);
        if (!due.empty()) {
            const Image picture = backend_->readPixels();
            for (Capture& c : due) c.done(picture);
        }
    }
    canvas_.clear();
}

}  // namespace ironlap
