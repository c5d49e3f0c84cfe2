/*
 * Uploads the canvas's vertices once per call, then draws its batches in the order the canvas
 * lists them, each with its own texture and clip rectangle. An index buffer kept between calls
 * turns quads into triangles and only ever grows. init has to succeed before render, which relies
 * on its program and vertex array. render leaves depth testing and culling off and the viewport at
 * full screen size, so a later 3D pass must set its own.
 */
#include "platform/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/GlShaderSources.h"

namespace ironlap::gl {

bool UiRenderer::init(bool openGlEs) {
    if (!program_.build("ui", kUiVertex, kUiFragment, openGlEs)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    // The vertex array remembers this binding, so render reaches the index buffer just by binding
    // vao_, which must happen before the refill there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(UiVertex, colour)));
    glBindVertexArray(0);
    program_.use();
    program_.set("uTexture", 0);
    return true;
}

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

void UiRenderer::render(const UiCanvas& canvas, Vec2 screenSize, ResourceCache& cache, RenderStats& stats) {
    stats.uiQuads += static_cast<int>(canvas.quadCount());
    if (canvas.quadCount() == 0) return;
    glBindVertexArray(vao_);
    // At least doubling spares a slowly growing canvas a refill each time: with room for 100
    // quads, 101 make it 200.
    if (canvas.quadCount() > indexedQuads_) {
        // The same two triangles per quad for every quad: filled once, grown when needed.
        indexedQuads_ = std::max(canvas.quadCount(), indexedQuads_ * 2);
        std::vector<uint32_t> pattern;
        pattern.reserve(indexedQuads_ * 6);
        // Quad 1 owns vertices 4 to 7 and gets the indices 4, 5, 6 and 4, 6, 7.
        for (uint32_t q = 0; q < indexedQuads_; ++q)
            pattern.insert(pattern.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint32_t)),
                     pattern.data(), GL_STATIC_DRAW);
    }
    vertices_.upload(GL_ARRAY_BUFFER, canvas.vertices().data(), canvas.vertices().size() * sizeof(UiVertex));
    program_.use();
    program_.set("uScreen", screenSize);
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a half-transparent quad over an opaque pixel leaves it
    // opaque: 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : canvas.batches()) {
        // A clip without area means no clipping, not an invisible batch.
        if (b.clip.width > 0 && b.clip.height > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                      static_cast<GLsizei>(std::ceil(b.clip.width)),
                      static_cast<GLsizei>(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, cache.texture(*b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       bufferOffset(b.firstQuad * 6 * sizeof(uint32_t)));
        ++stats.uiBatches;
        ++stats.drawCalls;
    }
    // The scissor would also limit later clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace ironlap::gl
