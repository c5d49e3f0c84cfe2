/*
 * Turns a view's particles and trails into one vertex array and one index array, then draws them
 * blended over the scene. render empties the arrays, lets buildParticles and then buildTrails
 * append to them, uploads both and issues one draw call per group. A group is an index range with
 * one kind, blend mode and texture, so particles and trails stay apart even when they share a
 * texture. init must have succeeded before render, as it builds the program and the vertex array.
 */
#include "platform/render/gl/GlEffectsRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/gl/GlShaderSources.h"

namespace ironlap::gl {
namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

bool EffectsRenderer::init(bool openGlEs) {
    // Failing here leaves vao_ at 0, which the destructor takes as nothing to delete.
    if (!program_.build("effects", kSpriteVertex, kSpriteFragment, openGlEs)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Order matters: the attribute pointers below record the array buffer bound when they are set,
    // and the vertex array stores the element buffer binding. Afterwards binding vao_ brings all
    // of it back.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the shader sees the bytes of toByte as 0..1 again.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, bufferOffset(offsetof(Vertex, colour)));
    glBindVertexArray(0);
    program_.use();
    program_.set("uTexture", 0);
    return true;
}

EffectsRenderer::~EffectsRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void EffectsRenderer::addVertex(Vec3 p, Vec2 uv, Vec4 colour) {
    vertices_.push_back({{p.x, p.y, p.z},
                         {uv.x, uv.y},
                         {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)}});
}

void EffectsRenderer::buildParticles(const SceneView& view) {
    // Gather per (blend, texture); see-through sprites far to near so they layer right.
    struct Ref {
        const ParticleSprite* sprite;
        float depth;
    };
    // The references point into the view's own sprite arrays, so they are used only within this
    // call.
    std::map<std::pair<int, const Texture*>, std::vector<Ref>> groups;
    const Vec3 eye = view.camera.position, ahead = view.camera.forward();
    for (const ParticleDraw& p : view.particles)
        for (size_t i = 0; i < p.count; ++i)
            groups[{static_cast<int>(p.blend), p.texture}].push_back(
                {&p.sprites[i], glm::dot(p.sprites[i].position - eye, ahead)});
    const Vec3 right = view.camera.right(), up = view.camera.up();
    for (auto& [key, refs] : groups) {
        // Additive sprites need no sorting because a sum does not depend on order. Depth is
        // measured along the view direction: a sprite 3 ahead and 4 to the side has depth 3, not
        // 5.
        if (key.first == static_cast<int>(BlendMode::Transparent))
            std::sort(refs.begin(), refs.end(), [](const Ref& a, const Ref& b) { return a.depth > b.depth; });
        Group g{static_cast<BlendMode>(key.first), key.second, false, indices_.size(), 0};
        for (const Ref& r : refs) {
            const ParticleSprite& s = *r.sprite;
            // Decided by the sprite's centre, so a square is dropped whole once its centre is
            // nearer than the near plane or behind the camera.
            if (r.depth < view.camera.nearClip) continue;
            const float c = std::cos(s.rotation * kDegToRad), sn = std::sin(s.rotation * kDegToRad);
            // Half edges of the turned square: at 90 degrees ax points along up and ay along minus
            // right. A size of 2 gives half edges of length 1.
            const Vec3 ax = (right * c + up * sn) * (s.size * 0.5f);
            const Vec3 ay = (up * c - right * sn) * (s.size * 0.5f);
            const auto base = static_cast<uint32_t>(vertices_.size());
            addVertex(s.position - ax - ay, {0, 0}, s.colour);
            addVertex(s.position + ax - ay, {1, 0}, s.colour);
            addVertex(s.position + ax + ay, {1, 1}, s.colour);
            addVertex(s.position - ax + ay, {0, 1}, s.colour);
            // Two triangles sharing the diagonal from base to base + 2. Indices count from the
            // start of the common vertex array, hence the base.
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        g.indexCount = indices_.size() - g.firstIndex;
        // A group whose sprites were all skipped would only cost an empty draw call.
        if (g.indexCount) groups_.push_back(g);
    }
}

void EffectsRenderer::buildTrails(const SceneView& view) {
    std::map<std::pair<int, const Texture*>, std::vector<const TrailDraw*>> groups;
    // One point makes no segment, and the code below relies on count - 1 being at least 1.
    for (const TrailDraw& t : view.trails)
        if (t.count >= 2) groups[{static_cast<int>(t.blend), t.texture}].push_back(&t);
    const Vec3 eye = view.camera.position;
    for (auto& [key, trails] : groups) {
        Group g{static_cast<BlendMode>(key.first), key.second, true, indices_.size(), 0};
        for (const TrailDraw* t : trails) {
            const auto base = static_cast<uint32_t>(vertices_.size());
            float v = 0;
            for (size_t i = 0; i < t->count; ++i) {
                const TrailVertex& p = t->points[i];
                // The ribbon turns about its own line to face the camera.
                const Vec3 along =
                    t->points[std::min(i + 1, t->count - 1)].position - t->points[i > 0 ? i - 1 : 0].position;
                // At right angles to both the trail and the line to the eye. Inner points take
                // their direction from both neighbours, which evens out bends; the ends use the
                // one neighbour they have.
                Vec3 side = glm::cross(along, eye - p.position);
                const float len = glm::length(side);
                // The cross product vanishes when neighbours coincide or the trail points straight
                // at the eye. The ribbon then narrows to nothing there instead of dividing by
                // almost zero.
                side = len > 1e-6f ? side / len * (p.width * 0.5f) : Vec3(0);
                // v is the distance run along the trail, so a repeating texture keeps its scale
                // however the points are spaced: points at 0, 2 and 5 get v = 0, 2 and 5.
                if (i > 0) v += glm::length(p.position - t->points[i - 1].position);
                addVertex(p.position - side, {0, v}, p.colour);
                addVertex(p.position + side, {1, v}, p.colour);
            }
            for (uint32_t i = 0; i + 1 < t->count; ++i) {
                // Point i owns vertices base + 2i and the one after. With base 10 and i = 1, a is
                // 12 and the triangles are 12, 13, 15 and 12, 15, 14.
                const uint32_t a = base + 2 * i;
                indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
            segments_ += static_cast<int>(t->count - 1);
        }
        g.indexCount = indices_.size() - g.firstIndex;
        if (g.indexCount) groups_.push_back(g);
    }
}

void EffectsRenderer::render(const SceneView& view, const ViewUniforms& u, ResourceCache& cache,
                             RenderStats& stats) {
    vertices_.clear();
    indices_.clear();
    groups_.clear();
    segments_ = 0;
    buildParticles(view);
    buildTrails(view);
    // Counts the sprites handed in, including those skipped at the near plane, and comes before
    // the early return so that they are counted even when nothing is drawn.
    for (const ParticleDraw& p : view.particles) stats.particles += static_cast<int>(p.count);
    stats.trailSegments += segments_;
    if (groups_.empty()) return;

    // Bound before the uploads because the element buffer binding is part of the vertex array's
    // state.
    glBindVertexArray(vao_);
    vertexBuffer_.upload(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    indexBuffer_.upload(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(uint32_t));
    program_.use();
    program_.set("uViewProjection", u.viewProjection);
    program_.set("uCamera", u.camera);
    program_.set("uFogColour", u.fogColour);
    program_.set("uFog", u.fog);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Solid geometry still hides sprites through the depth test, but without depth writes
    // overlapping sprites do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const Group& g : groups_) {
        const Texture* texture = g.texture;
        // An untextured trail becomes a plain coloured ribbon and an untextured particle a round
        // spot. The raw pointers stay valid because both textures are held by static pointers.
        if (!texture) texture = g.trail ? Texture::white().get() : Texture::softDot().get();
        glBindTexture(GL_TEXTURE_2D, cache.texture(*texture));
        const bool additive = g.blend == BlendMode::Additive;
        // Additive keeps the whole background and adds to it; otherwise a source alpha of 0.25
        // leaves 0.75 of it.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        program_.set("uAdditive", additive ? 1.0f : 0.0f);
        // The offset is in bytes: a group starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indexCount), GL_UNSIGNED_INT,
                       bufferOffset(g.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask too, so leaving it off would stop later depth clears from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace ironlap::gl
