/*
 * Delivers a collected nitro pickup: it finds the car behind the touched object, then broadcasts
 * either a gauge refill or an automatic boost.
 */
#include "combat/Nitro.h"

#include "platform/engine/SceneObject.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void Nitro::describe(ComponentType<Nitro>& t) {
    t.name("Nitro");
    describeBasic(t);
    t.field("playerRegenerationPersents", &Nitro::playerRegenerationPersents).range(0, 100);
}

void Nitro::FireEffect(SceneObject& targetGO) {
    static const MessageName regenerate("RegeneratePersents");
    static const MessageName autoNitro("AutoNitroStart");
    SceneObject* car = carOf(targetGO);
    const SimpleVehicle* vehicle = car ? car->getComponent<SimpleVehicle>() : nullptr;
    if (!vehicle) return;
    // The amount travels only with the player's message; an automatic boost takes its length and
    // strength from the receiving NitroController.
    if (vehicle->ControlledByPlayer)
        car->broadcast(regenerate, playerRegenerationPersents);
    else
        car->broadcast(autoNitro);
}

}  // namespace ironlap
