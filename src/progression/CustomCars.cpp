/*
 * Paints a car model from its colour list and turns models and wheels for display. Both the stored
 * and the next colour come from PlayerProgress as an index into `MyColours`, and paint() is shared
 * with the car in the race.
 */
#include "progression/CustomCars.h"

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "progression/PlayerProgress.h"

namespace ironlap {

void CustomCars::describe(ComponentType<CustomCars>& t) {
    t.name("CustomCars")
        .field("MyColours", &CustomCars::MyColours)
        .field("MyPrice", &CustomCars::MyPrice)
        .range(0, PlayerProgress::kMostCoins)
        .message("NextColour", &CustomCars::NextColour);
}

// Looks only at the model's first child. If that is absent or has no renderer, nothing changes and
// the result is false.
bool CustomCars::paint(SceneObject& model, const std::string& texture) {
    SceneObject* body = model.children().empty() ? nullptr : model.children().front();
    MeshRenderer* renderer = body ? body->getComponent<MeshRenderer>() : nullptr;
    if (!renderer) {
        logWarning("CustomCars: " + model.path() + " has no painted body (a first child with a renderer)");
        return false;
    }
    // The name on the renderer and the texture in its material are set together so that they
    // agree.
    renderer->texture = texture;
    renderer->ownMaterial().setTexture(TextureLibrary::instance().find(texture, model.world().assetRoot()));
    return true;
}

void CustomCars::ShowStoredColour() {
    if (MyColours.empty()) return;  // the model keeps its authored paint
    ind = PlayerProgress().colour(static_cast<int>(MyColours.size()));
    paint(object(), MyColours[static_cast<size_t>(ind)]);
}

void CustomCars::NextColour() {
    if (MyColours.empty()) {
        logWarning("CustomCars: " + object().path() + " has no colours");
        return;
    }
    // Passes the list's length so that the index fits it; the empty list has already been turned
    // away above.
    ind = PlayerProgress().nextColour(static_cast<int>(MyColours.size()));
    paint(object(), MyColours[static_cast<size_t>(ind)]);
}

// The step is a fixed angle per frame, not scaled by time, so the turning speed follows the frame
// rate.
void CustomCars::frameUpdate() {
    if (world().sceneName() == kTurntableScene) transform().rotateLocal({0, kTurnPerFrame, 0});
}

// Spins about the local x axis in any scene, with no check like the one for the models.
void CustomWheels::frameUpdate() {
    transform().rotateLocal({kTurnPerFrame, 0, 0});
}

}  // namespace ironlap
