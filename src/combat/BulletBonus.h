#pragma once
// The ammunition pickup: "AddMachineGunAmmo" with `ammo` rounds broadcast to the car and all its
// parts; the machine gun refills up to its magazine.

#include "combat/BasicBonus.h"

namespace ironlap {

class BulletBonus : public BasicBonus {
public:
    int ammo = 50;  ///< rounds

    BulletBonus() { bonusType = BonusType::Bullet; }
    void FireEffect(SceneObject& targetGO) override;
    void setAmount(int amount) override { ammo = amount; }

    static void describe(ComponentType<BulletBonus>& t);
};

}  // namespace ironlap
