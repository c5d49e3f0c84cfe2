#pragma once
// Draws the UI canvas over the whole screen. Internal to the OpenGL backend.

#include "platform/render/RenderFrame.h"
#include "platform/render/UiCanvas.h"
#include "platform/render/gl/GlResources.h"

namespace ironlap::gl {

class UiRenderer {
public:
    bool init(bool openGlEs);
    ~UiRenderer();
    void render(const UiCanvas& canvas, Vec2 screenSize, ResourceCache& cache, RenderStats& stats);

private:
    Program program_;
    StreamBuffer vertices_;
    GLuint vao_ = 0, indices_ = 0;
    size_t indexedQuads_ = 0;
};

}  // namespace ironlap::gl
