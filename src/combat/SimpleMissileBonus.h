#pragma once
// The missile pickup: "AddAmmo" broadcast to the car and all its parts with a clip of `ammo`
// missiles of kind `ammotype` (plain or freezing). The clip is made at start and the same record
// goes to every car (receivers only read it).

#include "combat/AmmoClip.h"
#include "combat/BasicBonus.h"

namespace ironlap {

class SimpleMissileBonus : public BasicBonus {
public:
    int ammo = 1;
    AmmoType ammotype = AmmoType::HomingMissile;
    AmmoClip ammoClip;

    SimpleMissileBonus() { bonusType = BonusType::SimpleMissile; }
    void FireEffect(SceneObject& targetGO) override;
    void setAmount(int amount) override {
        ammo = amount;
        ammoClip.amount = amount;
    }

    static void describe(ComponentType<SimpleMissileBonus>& t);

protected:
    void start() override;
};

}  // namespace ironlap
