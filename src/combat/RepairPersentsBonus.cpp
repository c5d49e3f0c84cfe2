/*
 * Turns a touched repair pickup into a healing message sent up from the touched object itself, so
 * no lookup of the car comes first.
 */
#include "combat/RepairPersentsBonus.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void RepairPersentsBonus::describe(ComponentType<RepairPersentsBonus>& t) {
    t.name("RepairPersentsBonus");
    describeBasic(t);
    t.field("repairPersents", &RepairPersentsBonus::repairPersents).range(0, 100);
}

void RepairPersentsBonus::FireEffect(SceneObject& targetGO) {
    static const MessageName repair("RepairPersents");
    targetGO.sendUpwards(repair, repairPersents);
}

}  // namespace ironlap
