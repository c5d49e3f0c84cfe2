#pragma once
// Groups a view's draw items into instanced batches: items that share a mesh, a texture and the
// same switches become one draw call whatever their colours, so six cars of different paint
// and two hundred trees of one kind cost a handful of calls. See-through items are sorted back
// to front and only neighbours in that order merge.

#include <vector>

#include "platform/render/RenderFrame.h"

namespace ironlap {

/// Per-instance values of one batched item, laid out for upload as it is.
struct InstanceData {
    Mat4 model{1};                                                       ///< mesh to world
    Vec4 normalX{1, 0, 0, 0}, normalY{0, 1, 0, 0}, normalZ{0, 0, 1, 0};  ///< columns of the normal matrix
    Vec4 colour{1};
};

/// One draw call: `instanceCount` copies of `mesh`, instances from `firstInstance`.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  ///< null: untextured
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    bool doubleSided = false;
    bool fogged = true;
    bool receiveShadows = true;
    size_t firstInstance = 0;
    size_t instanceCount = 0;
};

class DrawBatcher {
public:
    /// Batches the items of one view: opaque first (by key), then see-through (far to near).
    void build(const std::vector<DrawItem>& items);
    /// Batches shadow casters: only the mesh and the sidedness matter.
    void buildShadowCasters(const std::vector<DrawItem>& items);

    const std::vector<MeshBatch>& batches() const { return batches_; }
    const std::vector<InstanceData>& instances() const { return instances_; }
    /// Triangles of every batch.
    int triangleCount() const;

private:
    void emit(const std::vector<const DrawItem*>& sorted, bool (*same)(const DrawItem&, const DrawItem&));
    std::vector<MeshBatch> batches_;
    std::vector<InstanceData> instances_;
    std::vector<const DrawItem*> scratch_;
};

}  // namespace ironlap
