/*
 * Copies the authored ammo count and kind into one clip at start, then broadcasts a pointer to
 * that clip on each pickup, so start has to run before the first FireEffect.
 */
#include "combat/SimpleMissileBonus.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void SimpleMissileBonus::describe(ComponentType<SimpleMissileBonus>& t) {
    t.name("SimpleMissileBonus");
    describeBasic(t);
    t.field("ammo", &SimpleMissileBonus::ammo)
        .range(0, 1000)
        .field("ammotype", &SimpleMissileBonus::ammotype)
        .range(0, 1);
}

void SimpleMissileBonus::start() {
    BasicBonus::start();
    ammoClip.amount = ammo;
    ammoClip.ammoType = ammotype;
}

void SimpleMissileBonus::FireEffect(SceneObject& targetGO) {
    static const MessageName addAmmo("AddAmmo");
    // With no car found for the target, nothing is sent.
    if (SceneObject* car = carOf(targetGO))
        car->broadcast(addAmmo, static_cast<const MessageRecord*>(&ammoClip));
}

}  // namespace ironlap
