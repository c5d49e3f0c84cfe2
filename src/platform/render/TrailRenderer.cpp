/*
 * Component that passes its object's position and the world's clock to a TrailPath and returns the
 * ribbon it builds. While enabled it is on a live list through which it can be found. Its public
 * fields are copied into a TrailSettings on each update, so a changed value takes effect at the
 * next call.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/engine/World.h"
#include "platform/render/LiveList.h"
#include "platform/render/TextureLibrary.h"

namespace ironlap {

void TrailRenderer::describe(ComponentType<TrailRenderer>& t) {
    t.name("TrailRenderer")
        .field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColour", &TrailRenderer::startColour)
        .field("endColour", &TrailRenderer::endColour)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("additive", &TrailRenderer::additive)
        .field("texture", &TrailRenderer::texture)
        .message("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::onEnable() {
    LiveList<TrailRenderer>::add(this);
}
void TrailRenderer::onDisable() {
    LiveList<TrailRenderer>::remove(this);
    path_.clear();  // shown again later, it starts from where the object is then
}
// Leaves the list here too, so that removing the registered pointer does not depend on onDisable
// having run.
void TrailRenderer::destroyed() {
    LiveList<TrailRenderer>::remove(this);
}

TrailSettings TrailRenderer::settings() const {
    TrailSettings s;
    s.time = time;
    s.startWidth = startWidth;
    s.endWidth = endWidth;
    s.startColour = startColour;
    s.endColour = endColour;
    s.minVertexDistance = minVertexDistance;
    s.emitting = emitting;
    s.blend = additive ? BlendMode::Additive : BlendMode::Transparent;
    return s;
}

// Both path calls get the same settings, head and time, so the ribbon matches the points just
// laid. The returned reference is to a member that the next call overwrites.
const std::vector<TrailVertex>& TrailRenderer::update() {
    const TrailSettings s = settings();
    const Vec3 head = transform().position();
    const double now = world().time().time;
    path_.update(s, head, now);
    path_.buildVertices(s, head, now, vertices_);
    return vertices_;
}

const TexturePtr& TrailRenderer::textureResolved() {
    // Looks the name up only when it changes. A null result is kept as well, so a missing texture
    // is not searched for on each call; a texture registered later under the same name is not
    // picked up until the name changes.
    if (texture != textureResolvedName_ || !textureTried_) {
        textureResolvedName_ = texture;
        textureTried_ = true;
        texture_ = TextureLibrary::instance().find(texture, world().assetRoot());
    }
    return texture_;
}

}  // namespace ironlap
