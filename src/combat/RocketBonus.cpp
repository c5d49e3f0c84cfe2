/*
 * Gives the car that touched the pickup its missiles, using one clip record that the pickup owns.
 */
#include "combat/RocketBonus.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void RocketBonus::describe(ComponentType<RocketBonus>& t) {
    t.name("RocketBonus");
    describeBasic(t);
    t.field("TotalRockets", &RocketBonus::TotalRockets).range(0, 1000);
}

void RocketBonus::created() {
    // The count is copied, so later changes go through setAmount(), which updates both.
    ammoClip.amount = TotalRockets;
    ammoClip.ammoType = AmmoType::HomingMissile;
}

void RocketBonus::FireEffect(SceneObject& targetGO) {
    static const MessageName addAmmo("AddAmmo");
    if (SceneObject* car = carOf(targetGO))
        car->broadcast(addAmmo, static_cast<const MessageRecord*>(&ammoClip));
}

}  // namespace ironlap
