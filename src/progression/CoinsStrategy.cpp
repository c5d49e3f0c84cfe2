/*
 * Runs a coin's cycle of being taken, hidden and shown again. triggerEntered() raises the event
 * and starts the HideFor countdown, and show() switches `isTaken` together with what is visible,
 * so the two can't drift apart.
 */
#include "progression/CoinsStrategy.h"

#include "core/CustomEventHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

// A collider without a parent or grandparent is simply not the player's, unless its own name
// matches.
bool isPlayersCar(SceneObject& touching) {
    if (touching.name() == "Player") return true;
    SceneObject* set = touching.parent();
    SceneObject* car = set ? set->parent() : nullptr;
    const SimpleVehicle* vehicle = car ? car->getComponent<SimpleVehicle>() : nullptr;
    return vehicle && vehicle->ControlledByPlayer;
}

}  // namespace

void CoinsStrategy::describe(ComponentType<CoinsStrategy>& t) {
    t.name("CoinsStrategy")
        .field("respawnSeconds", &CoinsStrategy::respawnSeconds)
        .range(0, 3600)
        .message("EnableAgain", &CoinsStrategy::EnableAgain);
}

void CoinsStrategy::triggerEntered(Component& otherCollider) {
    if (isTaken || !isPlayersCar(otherCollider.object())) return;
    CustomEventHandler::CoinCollected.raise();
    show(false);
    // Stopping first leaves a single countdown under this name.
    stopSequence("HideFor");
    startSequence("HideFor", HideFor(respawnSeconds));
}

void CoinsStrategy::EnableAgain() {
    stopSequence("HideFor");
    show(true);
}

void CoinsStrategy::show(bool on) {
    isTaken = !on;
    if (MeshRenderer* renderer = getComponent<MeshRenderer>()) renderer->setEnabled(on);
    if (!object().children().empty()) object().children().front()->setActive(on);
}

Sequence CoinsStrategy::HideFor(float seconds) {
    co_await waitSeconds(seconds);
    // Calls show() and not EnableAgain(), which would stop this very sequence from inside itself.
    show(true);
}

}  // namespace ironlap
