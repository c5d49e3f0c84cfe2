#pragma once
// Draws the meshes of one view: the sun's shadow map, the opaque batches, the sky, then the
// see-through batches. Internal to the OpenGL backend.

#include "platform/render/DrawBatcher.h"
#include "platform/render/gl/GlResources.h"

namespace ironlap::gl {

/// Values every pass of a view shares.
struct ViewUniforms {
    Mat4 viewProjection{1};
    Vec3 camera{0};
    Vec3 fogColour{0};
    Vec2 fog{1e9f, 0};  ///< start (m) and 1 / (end − start); (huge, 0) = no fog
};

class SceneRenderer {
public:
    bool init(bool openGlEs, int shadowMapSize);
    ~SceneRenderer();
    /// Renders the shadow map for the view (when the environment asks for shadows).
    void renderShadows(const SceneView& view, const Environment& env, ResourceCache& cache,
                       RenderStats& stats);
    /// Opaque batches, the sky (when the view clears), then see-through batches.
    void renderView(const SceneView& view, const Environment& env, const ViewUniforms& u,
                    ResourceCache& cache, RenderStats& stats);

private:
    void drawBatches(bool transparent, ResourceCache& cache, RenderStats& stats);
    void drawSky(const SceneView& view, const Environment& env, RenderStats& stats);
    void makeCloudTexture();

    Program mesh_, shadow_, sky_;
    DrawBatcher batcher_;
    StreamBuffer instances_;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    Mat4 shadowMatrix_{1};
    float shadowTexelWorld_ = 0;
    GLuint white_ = 0;
    GLuint clouds_ = 0;  ///< tiling noise the sky's cloud layer is cut from
};

}  // namespace ironlap::gl
