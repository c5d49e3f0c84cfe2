/*
 * Turns a list of draw items into instanced batches, each naming a run of entries in the shared
 * instance list. Both build methods empty the lists, gather pointers to the wanted items in
 * scratch_, sort them and hand them to emit, which merges equal neighbours. Since both write the
 * same lists, the result of one build must be used before the next. Batches hold plain pointers to
 * meshes and textures, which must outlive them.
 */
#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <tuple>

namespace ironlap {
namespace {
const Texture* textureOf(const DrawItem& item) {
    return item.material->texture().get();
}

auto sceneKey(const DrawItem& item) {
    const Material& m = *item.material;
    const Texture* t = textureOf(item);
    // Colour is left out because each instance carries its own; adding it would split the batches
    // by paint.
    return std::make_tuple(static_cast<int>(m.blend()), item.mesh->id(), t ? t->id() : 0, m.lit(),
                           m.doubleSided(), m.fogged(), item.receiveShadows);
}
bool sameScene(const DrawItem& a, const DrawItem& b) {
    return sceneKey(a) == sceneKey(b);
}

auto shadowKey(const DrawItem& item) {
    return std::make_tuple(item.mesh->id(), item.material->doubleSided());
}
bool sameShadow(const DrawItem& a, const DrawItem& b) {
    return shadowKey(a) == shadowKey(b);
}

InstanceData instanceOf(const DrawItem& item) {
    InstanceData d;
    d.model = item.model;
    // The inverse transpose keeps normals perpendicular under uneven scale: a model scaled by (2,
    // 1, 1) gives normalX (0.5, 0, 0).
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(item.model)));
    d.normalX = Vec4(n[0], 0);
    d.normalY = Vec4(n[1], 0);
    d.normalZ = Vec4(n[2], 0);
    d.colour = item.colour;
    return d;
}

bool drawable(const DrawItem& item) {
    return item.mesh && item.material && !item.mesh->data().indices.empty();
}
}  // namespace

void DrawBatcher::emit(const std::vector<const DrawItem*>& sorted,
                       bool (*same)(const DrawItem&, const DrawItem&)) {
    for (size_t i = 0; i < sorted.size();) {
        const DrawItem& first = *sorted[i];
        MeshBatch b;
        b.mesh = first.mesh;
        // In a shadow batch only the mesh and doubleSided hold for every instance; the other
        // fields are the first item's.
        b.texture = textureOf(first);
        b.blend = first.material->blend();
        b.lit = first.material->lit();
        b.doubleSided = first.material->doubleSided();
        b.fogged = first.material->fogged();
        b.receiveShadows = first.receiveShadows;
        b.firstInstance = instances_.size();
        size_t j = i;
        // The first test compares an item with itself, so each batch gets at least one instance
        // and i moves on.
        for (; j < sorted.size() && same(first, *sorted[j]); ++j)
            instances_.push_back(instanceOf(*sorted[j]));
        b.instanceCount = j - i;
        batches_.push_back(b);
        i = j;
    }
}

void DrawBatcher::build(const std::vector<DrawItem>& items) {
    batches_.clear();
    instances_.clear();
    scratch_.clear();
    for (const DrawItem& item : items)
        if (drawable(item) && !item.material->transparent()) scratch_.push_back(&item);
    std::stable_sort(scratch_.begin(), scratch_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return sceneKey(*a) < sceneKey(*b); });
    emit(scratch_, sameScene);

    scratch_.clear();
    for (const DrawItem& item : items)
        if (drawable(item) && item.material->transparent()) scratch_.push_back(&item);
    // Depths 10, 30, 20 come out as 30, 20, 10, and items at equal depth keep their input order.
    std::stable_sort(scratch_.begin(), scratch_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->viewDepth > b->viewDepth; });
    emit(scratch_, sameScene);
}

void DrawBatcher::buildShadowCasters(const std::vector<DrawItem>& items) {
    batches_.clear();
    instances_.clear();
    scratch_.clear();
    for (const DrawItem& item : items)
        if (drawable(item) && item.castShadows && !item.material->transparent()) scratch_.push_back(&item);
    std::stable_sort(scratch_.begin(), scratch_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return shadowKey(*a) < shadowKey(*b); });
    emit(scratch_, sameShadow);
}

int DrawBatcher::triangleCount() const {
    size_t n = 0;
    // A mesh of 12 triangles drawn 6 times counts 72.
    for (const MeshBatch& b : batches_) n += b.mesh->data().triangleCount() * b.instanceCount;
    return static_cast<int>(n);
}

}  // namespace ironlap
