#pragma once
// The rocket pickup: "AddAmmo" broadcast to the car and all its parts with a clip of
// `TotalRockets` homing missiles; the launcher loads it. The clip is made when the pickup is
// created and the same record goes to every car (receivers only read it).

#include "combat/AmmoClip.h"
#include "combat/BasicBonus.h"

namespace ironlap {

class RocketBonus : public BasicBonus {
public:
    int TotalRockets = 1;
    AmmoClip ammoClip;

    RocketBonus() { bonusType = BonusType::Rocket; }
    void FireEffect(SceneObject& targetGO) override;
    void setAmount(int amount) override {
        TotalRockets = amount;
        ammoClip.amount = amount;
    }

    static void describe(ComponentType<RocketBonus>& t);

protected:
    void created() override;
};

}  // namespace ironlap
