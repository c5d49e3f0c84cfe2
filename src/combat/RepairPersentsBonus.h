#pragma once
// The repair pickup: "RepairPersents" with `repairPersents` sent upward from the collider that
// touched it; the car's health heals that share of its full health.

#include "combat/BasicBonus.h"

namespace ironlap {

class RepairPersentsBonus : public BasicBonus {
public:
    int repairPersents = 25;  ///< % of full health

    RepairPersentsBonus() { bonusType = BonusType::Repair; }
    void FireEffect(SceneObject& targetGO) override;
    void setAmount(int amount) override { repairPersents = amount; }

    static void describe(ComponentType<RepairPersentsBonus>& t);
};

}  // namespace ironlap
