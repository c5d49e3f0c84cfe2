/*
 * Sends a message without a payload; its name is built on the first pickup and reused afterwards.
 */
#include "combat/ShieldBonus.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void ShieldBonus::describe(ComponentType<ShieldBonus>& t) {
    t.name("ShieldBonus");
    describeBasic(t);
}

void ShieldBonus::FireEffect(SceneObject& targetGO) {
    static const MessageName shield("EnergyShieldActivated");
    targetGO.sendUpwards(shield);
}

}  // namespace ironlap
