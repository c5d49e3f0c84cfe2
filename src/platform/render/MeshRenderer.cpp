/*
 * Keeps a renderer's mesh and material in step with its authored fields. `currentMesh` and
 * `material` build from the fields when first asked, while `setMesh` and `setMaterial` take
 * ready-made objects and write the fields back from them. Enabling and disabling enter and remove
 * the renderer in the `LiveList` of its type. `worldBounds` goes through `currentMesh`, so it can
 * be the call that triggers the lookup.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/World.h"
#include "platform/render/LiveList.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureLibrary.h"

namespace ironlap {

void MeshRenderer::describe(ComponentType<MeshRenderer>& t) {
    t.name("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("colour", &MeshRenderer::colour)
        .field("texture", &MeshRenderer::texture)
        .field("lit", &MeshRenderer::lit)
        .field("transparent", &MeshRenderer::transparent)
        .field("additive", &MeshRenderer::additive)
        .field("doubleSided", &MeshRenderer::doubleSided)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::onEnable() {
    LiveList<MeshRenderer>::add(this);
}
void MeshRenderer::onDisable() {
    LiveList<MeshRenderer>::remove(this);
}
void MeshRenderer::destroyed() {
    LiveList<MeshRenderer>::remove(this);
}

const MeshPtr& MeshRenderer::currentMesh() {
    // Re-resolve when the authored name changed; a broken name is reported once, not every frame.
    if (mesh != meshResolved_ || (!meshTried_ && !mesh_)) {
        meshResolved_ = mesh;
        meshTried_ = true;
        mesh_ = mesh.empty() ? nullptr : MeshLibrary::instance().find(mesh, world().assetRoot());
    }
    return mesh_;
}

void MeshRenderer::setMesh(MeshPtr m) {
    mesh_ = std::move(m);
    mesh = MeshLibrary::instance().nameOf(mesh_);
    // Marks the name as resolved, so `currentMesh` keeps this mesh, or null, instead of looking
    // the name up.
    meshResolved_ = mesh;
    meshTried_ = true;
}

const MaterialPtr& MeshRenderer::material() {
    // The fields are read only while there is no material; later changes to them don't reach the
    // one already built. Additive wins if both blend flags are set.
    if (!material_) {
        auto m = std::make_shared<Material>(colour, lit);
        m->setBlend(additive      ? BlendMode::Additive
                    : transparent ? BlendMode::Transparent
                                  : BlendMode::Opaque);
        m->setDoubleSided(doubleSided);
        if (!texture.empty()) m->setTexture(TextureLibrary::instance().find(texture, world().assetRoot()));
        material_ = std::move(m);
        ownsMaterial_ = true;
    }
    return material_;
}

void MeshRenderer::setMaterial(MaterialPtr m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
    // After null the fields stay as they were, and the next `material()` builds from them.
    if (!material_) return;
    colour = material_->colour();
    lit = material_->lit();
    transparent = material_->blend() == BlendMode::Transparent;
    additive = material_->blend() == BlendMode::Additive;
    doubleSided = material_->doubleSided();
    texture = TextureLibrary::instance().nameOf(material_->texture());
}

Material& MeshRenderer::ownMaterial() {
    if (!ownsMaterial_) {
        material_ = std::make_shared<Material>(*material());
        ownsMaterial_ = true;
    }
    return *material_;
}

MeshBounds MeshRenderer::worldBounds() {
    const MeshPtr& m = currentMesh();
    const Vec3 p = transform().position();
    if (!m) return {p, p};
    const Mat4 model = transform().localToWorld();
    const MeshBounds& local = m->bounds();
    // Starts inside out, so that the first corner sets both ends.
    MeshBounds out{Vec3(1e30f), Vec3(-1e30f)};
    // Bits 0, 1 and 2 of `i` pick max or min on x, y and z: 5 gives max x, min y, max z. Rotation
    // can make any corner the extreme one, so all eight are tried.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z);
        const Vec3 w = Vec3(model * Vec4(corner, 1));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

}  // namespace ironlap
