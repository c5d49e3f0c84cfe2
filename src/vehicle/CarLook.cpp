/*
 * Shows one of the object's child models and paints its body. checkAuthored() tests the layout
 * that apply() relies on: a child named by `model` whose own first child carries the MeshRenderer.
 * The two static functions read the result back, finding the painted body and working out its
 * average colour.
 */
#include "vehicle/CarLook.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"

namespace ironlap {

void CarLook::describe(ComponentType<CarLook>& t) {
    t.name("CarLook")
        .field("model", &CarLook::model)
        .field("paint", &CarLook::paint)
        .field("colour", &CarLook::colour);
}

Component::AuthoredProblem CarLook::checkAuthored() const {
    const SceneObject* shown = object().child(model);
    if (!shown) return {"model", "'" + model + "' is not a child of '" + object().name() + "'"};
    // The empty test must come first, as front() on an empty list is undefined.
    if (shown->children().empty() || !shown->children().front()->getComponent<MeshRenderer>())
        return {"model", "'" + model + "' has no painted body (a first child with a MeshRenderer)"};
    return {};
}

void CarLook::created() {
    apply();
}

void CarLook::apply() {
    SceneObject* shown = object().child(model);
    if (!shown) return;  // refused when the scene was read; a copy made by code may still miss it
    // Every other child is switched off, whatever it is, so only the alternative models belong
    // directly under this object.
    for (SceneObject* c : object().children()) c->setActive(c == shown);
    if (shown->children().empty()) return;
    MeshRenderer* body = shown->children().front()->getComponent<MeshRenderer>();
    if (!body) return;
    if (!paint.empty()) body->texture = paint;
    body->colour = colour;
    // The fields make copies look alike; the renderer's own material is what is drawn.
    Material& m = body->ownMaterial();
    // The colour is always applied, while an empty `paint` leaves the texture as it is.
    m.setColour(colour);
    if (!paint.empty()) m.setTexture(TextureLibrary::instance().find(paint, world().assetRoot()));
}

MeshRenderer* CarLook::paintedBody(const SceneObject& models) {
    // The first active child with children decides: if its first child has no MeshRenderer the
    // result is null, and later models are not tried.
    for (const SceneObject* c : models.children())
        if (c->activeSelf() && !c->children().empty())
            return c->children().front()->getComponent<MeshRenderer>();
    return nullptr;
}

// Multiplies the material's colour by the mean of all texture pixels, or by 1 without a texture.
// Each call reads the whole image, 1,048,576 pixels at 1024 × 1024, so keep the result instead of
// asking every frame.
Vec4 CarLook::paintColour(MeshRenderer& body) {
    Vec4 mean(1);
    if (const TexturePtr& texture = body.material()->texture(); texture && !texture->image().empty()) {
        const Image& image = texture->image();
        Vec4 sum(0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) sum += image.pixel(x, y);
        mean = sum / static_cast<float>(image.width * image.height);
    }
    return body.material()->colour() * mean;
}

}  // namespace ironlap
