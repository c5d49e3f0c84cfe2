#pragma once
// Particles (camera-facing squares) and trails (camera-facing ribbons), built on the CPU and
// drawn in one call per texture and blend mode. Internal to the OpenGL backend.

#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSceneRenderer.h"

namespace ironlap::gl {

class EffectsRenderer {
public:
    bool init(bool openGlEs);
    ~EffectsRenderer();
    void render(const SceneView& view, const ViewUniforms& u, ResourceCache& cache, RenderStats& stats);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        uint8_t colour[4];
    };
    struct Group {
        BlendMode blend;
        const Texture* texture;
        bool trail = false;
        size_t firstIndex = 0;
        size_t indexCount = 0;
    };
    void buildParticles(const SceneView& view);
    void buildTrails(const SceneView& view);
    void addVertex(Vec3 p, Vec2 uv, Vec4 colour);

    Program program_;
    StreamBuffer vertexBuffer_, indexBuffer_;
    GLuint vao_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Group> groups_;
    int segments_ = 0;
};

}  // namespace ironlap::gl
