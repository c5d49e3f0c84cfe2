#pragma once
// The shield pickup: "EnergyShieldActivated" sent upward from the collider that touched it; the
// car's effects raise its energy shield.

#include "combat/BasicBonus.h"

namespace ironlap {

class ShieldBonus : public BasicBonus {
public:
    ShieldBonus() { bonusType = BonusType::Shield; }
    void FireEffect(SceneObject& targetGO) override;

    static void describe(ComponentType<ShieldBonus>& t);
};

}  // namespace ironlap
