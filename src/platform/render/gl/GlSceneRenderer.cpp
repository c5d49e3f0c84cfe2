/*
 * Draws the 3D part of a view: a depth map seen from the sun, then opaque meshes, sky and
 * transparent meshes. renderShadows has to run before renderView for the same view, because it
 * leaves behind the map, its matrix and shadowValid_, which renderView and drawBatches read. Both
 * use the same batcher and instance buffer, each refilling them for its own items. init must have
 * succeeded first; it makes the shaders, the cloud texture and, if a size is given, the shadow
 * map.
 */
#include "platform/render/gl/GlSceneRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/GlShaderSources.h"

namespace ironlap::gl {
namespace {
// Unit vector against the light's direction. A direction of almost no length counts as a sun
// straight overhead, which avoids dividing by zero.
Vec3 toSun(const Environment& env) {
    const float len = glm::length(env.sunDirection);
    return len > 1e-6f ? -env.sunDirection / len : kUp;
}

// A sun camera looking along the light over a ball that holds the part of the view within
// the shadow distance. The ball's size is fixed for a given lens, and its centre moves in
// whole shadow-map texels, so shadow edges do not crawl as the camera moves.
CameraView sunView(const CameraView& cam, const Environment& env, int mapSize, float& radiusOut) {
    const float dist = std::max(env.shadowDistance, 1.0f);
    // The clamp keeps the tangent finite and above zero.
    const float tanY = std::tan(std::clamp(cam.fieldOfView, 1.0f, 170.0f) * kDegToRad * 0.5f);
    const float tanX = tanY * cam.aspect();
    const float t2 = tanX * tanX + tanY * tanY;
    // The centre is as far from the eye as from the far corners, which gives the smallest ball
    // round the view: with dist 100 and t2 0.5, zc is 75 and the radius sqrt(25² + 5000) = 75. For
    // wide lenses the centre stops at the far plane: t2 3 gives zc 100 and a radius of about 173,
    // which still takes in the eye.
    const float zc = std::min(dist * 0.5f * (1 + t2), dist);
    const float radius = std::sqrt((dist - zc) * (dist - zc) + t2 * dist * dist);
    Vec3 centre = cam.position + cam.forward() * (cam.orthographic ? dist * 0.5f : zc);

    const Vec3 dir = -toSun(env);
    // Within about 8 degrees of vertical, kUp is nearly parallel to the light and would give no
    // stable turn, so kForward takes its place.
    const Quat turn = quatLookRotation(dir, std::abs(dir.y) > 0.99f ? kForward : kUp);
    // World size of one shadow-map texel: a radius of 75 on a 2048 map gives about 0.073.
    const float texel = 2 * radius / static_cast<float>(mapSize);
    // Snapping happens in the light's own axes, where x and y run along the map. Depth is left
    // alone, since moving along the light does not shift the texels.
    Vec3 local = glm::inverse(turn) * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = turn * local;

    constexpr float kCasterReach = 80;  // m behind the ball that may still cast into it (tall props)
    CameraView light;
    light.orthographic = true;
    light.orthographicSize = radius;
    light.aspectOverride = 1;
    light.rotation = turn;
    // With a radius of 75 the light sits 155 behind the centre and sees as far as 230, so the ball
    // fills depths 80 to 230 and the stretch before it is left for casters.
    light.position = centre - dir * (radius + kCasterReach);
    light.nearClip = 0.01f;
    light.farClip = 2 * radius + kCasterReach;
    light.screenSize = Vec2(static_cast<float>(mapSize));
    radiusOut = radius;
    return light;
}
}  // namespace

void SceneRenderer::makeCloudTexture() {
    // Value noise on a lattice that wraps, five octaves, so that the texture tiles over the sky.
    constexpr int kSize = 256;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    // A fixed seed gives the same clouds on every run. It must not be 0, from which these shifts
    // and xors would never leave.
    uint32_t state = 0x2545F491u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFF) / 65535.0f;
    };
    std::vector<float> sum(kSize * kSize, 0.0f);
    float weight = 0.5f, total = 0;
    // Lattices of 4, 8, 16, 32 and 64 cells, each weighing 0.55 of the one before; total later
    // brings the sum back to 0..1.
    for (int cells = 4; cells <= 64; cells *= 2, weight *= 0.55f) {
        std::vector<float> lattice(static_cast<size_t>(cells * cells));
        for (float& v : lattice) v = next();
        // Index cells wraps to 0, so the last cell blends into the first and the texture's edges
        // meet.
        const auto at = [&](int i, int j) {
            return lattice[static_cast<size_t>(((j + cells) % cells) * cells + (i + cells) % cells)];
        };
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float fx = static_cast<float>(x * cells) / kSize,
                            fy = static_cast<float>(y * cells) / kSize;
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                // Position within the cell, eased so that the slope is zero at lattice points and
                // no creases show. For x = 100 and 4 cells, fx is 1.5625, so sx goes from 0.5625
                // to about 0.593.
                float sx = fx - static_cast<float>(ix), sy = fy - static_cast<float>(iy);
                sx = sx * sx * (3 - 2 * sx);
                sy = sy * sy * (3 - 2 * sy);
                const float a = glm::mix(at(ix, iy), at(ix + 1, iy), sx);
                const float b = glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), sx);
                sum[static_cast<size_t>(y * kSize + x)] += glm::mix(a, b, sy) * weight;
            }
        total += weight;
    }
    for (size_t i = 0; i < sum.size(); ++i) {
        // Stretched round the middle: summed octaves bunch up there, and the cover needs the range.
        const float n = (sum[i] / total - 0.5f) * 2.4f + 0.5f;
        // An average of 0.6 becomes 0.74 and is stored as 188; 0.2 becomes -0.22 and is clamped to
        // 0.
        const auto v = static_cast<uint8_t>(std::clamp(n, 0.0f, 1.0f) * 255.0f);
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = v;
        pixels[i * 4 + 3] = 255;
    }
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // One mip level a lookup (no blend between levels): half the sky's texture reads, and
    // the clouds have no edges sharp enough to show the step.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenerateMipmap(GL_TEXTURE_2D);
}

bool SceneRenderer::init(bool openGlEs, int shadowMapSize) {
    if (!mesh_.build("mesh", kMeshVertex, kMeshFragment, openGlEs)) return false;
    if (!shadow_.build("shadow", kShadowVertex, kShadowFragment, openGlEs)) return false;
    if (!sky_.build("sky", kSkyVertex, kSkyFragment, openGlEs)) return false;
    glGenVertexArrays(1, &emptyVao_);

    // One white texel, bound by drawBatches for batches that have no texture.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    makeCloudTexture();
    sky_.use();
    sky_.set("uClouds", 0);

    shadowSize_ = shadowMapSize;
    if (shadowSize_ > 0) {
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups now return the outcome of a depth comparison, and linear filtering can blend
        // neighbouring outcomes, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // This framebuffer has depth only; desktop OpenGL 3.3 may call it incomplete if a draw or
        // read buffer names a missing colour attachment.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        // An unusable framebuffer does not fail init: size 0 makes renderShadows return early, and
        // the scene draws without shadows.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) shadowSize_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    mesh_.use();
    mesh_.set("uTexture", 0);
    mesh_.set("uShadowMap", 1);
    return true;
}

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (white_) glDeleteTextures(1, &white_);
    if (clouds_) glDeleteTextures(1, &clouds_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

void SceneRenderer::renderShadows(const SceneView& view, const Environment& env, ResourceCache& cache,
                                  RenderStats& stats) {
    // Cleared before any early return, so a map left by the previous view is never applied to this
    // one.
    shadowValid_ = false;
    if (!env.shadows || shadowSize_ <= 0 || env.shadowStrength <= 0 || view.shadowCasters.empty()) return;
    float radius = 0;
    const CameraView light = sunView(view.camera, env, shadowSize_, radius);
    const auto planes = light.frustumPlanes();
    std::vector<DrawItem> casters;
    casters.reserve(view.shadowCasters.size());
    for (const DrawItem& item : view.shadowCasters) {
        const MeshBounds& b = item.mesh->bounds();
        const Vec3 centre = Vec3(item.model * Vec4(b.centre(), 1));
        // The longest model axis scales the bounding sphere, so uneven scaling cannot make it too
        // small: scales 1, 3 and 2 turn a radius of 2 into 6.
        const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                      glm::length(Vec3(item.model[2]))});
        if (CameraView::sphereInFrustum(planes, centre, b.radius() * scale)) casters.push_back(item);
    }
    batcher_.buildShadowCasters(casters);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth back, more so on slopes, to keep lit surfaces from shadowing
    // themselves.
    glPolygonOffset(1.5f, 2.0f);
    const Mat4 lightViewProjection = light.viewProjection();
    shadow_.use();
    shadow_.set("uLightViewProjection", lightViewProjection);
    // All batches share this one upload, and each later points its attributes at its own slice.
    instances_.upload(GL_ARRAY_BUFFER, batcher_.instances().data(),
                      batcher_.instances().size() * sizeof(InstanceData));
    for (const MeshBatch& b : batcher_.batches()) {
        const GpuMesh& gpu = cache.mesh(*b.mesh);
        glBindVertexArray(gpu.vao);
        // Bound again for each batch, because cache.mesh may have uploaded a mesh and left its
        // vertex buffer bound here.
        glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
        bindInstanceAttributes(b.firstInstance);
        if (b.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.shadowBatches;
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);

    // Maps clip space from -1..1 to the 0..1 of texture coordinates and depth; the scale applies
    // first, so -1 becomes -0.5 + 0.5 = 0.
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    shadowMatrix_ = bias * lightViewProjection;
    shadowTexelWorld_ = 2 * radius / static_cast<float>(shadowSize_);
    shadowValid_ = true;
}

// Draws one half of the batches, opaque or blended. The caller must already have the mesh program
// in use, the instances uploaded, and depth and blending set.
void SceneRenderer::drawBatches(bool transparent, ResourceCache& cache, RenderStats& stats) {
    for (const MeshBatch& b : batcher_.batches()) {
        if ((b.blend != BlendMode::Opaque) != transparent) continue;
        const GpuMesh& gpu = cache.mesh(*b.mesh);
        // Unit 0 is chosen before the lookup, because a texture upload binds to the active unit
        // and would otherwise replace the shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture ? cache.texture(*b.texture) : white_);
        mesh_.set("uLit", b.lit ? 1.0f : 0.0f);
        mesh_.set("uFogged", b.fogged ? 1.0f : 0.0f);
        mesh_.set("uShadowed", shadowValid_ && b.receiveShadows && b.lit ? 1.0f : 0.0f);
        if (b.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // Additive batches add to what is already there; the others cover it in proportion to
        // their alpha.
        if (transparent)
            glBlendFunc(GL_SRC_ALPHA, b.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
        bindInstanceAttributes(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.sceneBatches;
        ++stats.drawCalls;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        stats.triangles += gpu.indexCount / 3 * static_cast<int>(b.instanceCount);
    }
    glBindVertexArray(0);
}

// Runs after the opaque meshes, so the depth test rejects sky hidden behind them. It leaves its
// own program, depth function, depth mask and culling state set, which renderView has to put
// right.
void SceneRenderer::drawSky(const SceneView& view, const Environment& env, RenderStats& stats) {
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(view.camera.viewProjection()));
    sky_.set("uSkyTop", env.skyTop);
    sky_.set("uSkyHorizon", env.skyHorizon);
    sky_.set("uGround", env.groundColour);
    sky_.set("uToSun", toSun(env));
    sky_.set("uSunColour", env.sunColour);
    sky_.set("uCloudColour", env.cloudColour);
    sky_.set("uCloudCover", std::clamp(env.cloudCover, 0.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    // Lets through fragments whose depth equals the cleared far value, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

void SceneRenderer::renderView(const SceneView& view, const Environment& env, const ViewUniforms& u,
                               ResourceCache& cache, RenderStats& stats) {
    batcher_.build(view.items);
    stats.drawItems += static_cast<int>(view.items.size());
    instances_.upload(GL_ARRAY_BUFFER, batcher_.instances().data(),
                      batcher_.instances().size() * sizeof(InstanceData));

    const Vec3 sun = toSun(env);
    // The weights add up to 1, so a white sky gives exactly env.ambient and white ground gives
    // three quarters of it. Grey values of 0.8 at the horizon and 0.5 at the top give 0.85.
    const Vec3 skyAmbient = (Vec3(0.55f) + env.skyHorizon * 0.25f + env.skyTop * 0.2f) * env.ambient;
    const Vec3 groundAmbient = (Vec3(0.45f) + env.groundColour * 0.55f) * env.ambient * 0.75f;
    mesh_.use();
    mesh_.set("uViewProjection", u.viewProjection);
    mesh_.set("uShadowMatrix", shadowMatrix_);
    // One and a half shadow texels in world units, so the offset grows as the map gets coarser.
    mesh_.set("uShadowNormalOffset", shadowTexelWorld_ * 1.5f);
    mesh_.set("uShadowStrength", env.shadowStrength);
    mesh_.set("uShadowTexel", Vec2(shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f));
    mesh_.set("uToSun", sun);
    mesh_.set("uSunColour", env.sunColour);
    mesh_.set("uSkyAmbient", skyAmbient);
    mesh_.set("uGroundAmbient", groundAmbient);
    mesh_.set("uCamera", u.camera);
    mesh_.set("uFogColour", u.fogColour);
    mesh_.set("uFog", u.fog);
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 matches the sampler setting made in init.
    glBindTexture(GL_TEXTURE_2D, shadowMap_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawBatches(false, cache, stats);

    if (view.clearColour) {
        drawSky(view, env, stats);
        // drawSky switched programs; the mesh uniforms set above are still stored in this one.
        mesh_.use();
    }

    glEnable(GL_BLEND);
    glDepthFunc(GL_LESS);
    // Transparent meshes are still hidden by opaque ones, but write no depth and so do not hide
    // each other.
    glDepthMask(GL_FALSE);
    drawBatches(true, cache, stats);
    // Must be back on before the next view, whose depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Unbound so that the next renderShadows does not draw into a texture still bound for reading.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace ironlap::gl
