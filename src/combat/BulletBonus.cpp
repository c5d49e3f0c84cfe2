/*
 * Hands the collecting car its rounds by message, so the pickup needs no gun type; a collider
 * without a car gives nothing.
 */
#include "combat/BulletBonus.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void BulletBonus::describe(ComponentType<BulletBonus>& t) {
    t.name("BulletBonus");
    describeBasic(t);
    t.field("ammo", &BulletBonus::ammo).range(0, 100000);
}

void BulletBonus::FireEffect(SceneObject& targetGO) {
    static const MessageName addAmmo("AddMachineGunAmmo");
    if (SceneObject* car = carOf(targetGO)) car->broadcast(addAmmo, ammo);
}

}  // namespace ironlap
