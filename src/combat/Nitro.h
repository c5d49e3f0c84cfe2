#pragma once
// The nitro pickup. A player's car gets `playerRegenerationPersents` percent of a full nitro
// charge back ("RegeneratePersents" to its nitro); a bot's car an automatic boost
// ("AutoNitroStart"). Both are broadcast to the car; a car without a SimpleVehicle gets nothing.

#include "combat/BasicBonus.h"

namespace ironlap {

class Nitro : public BasicBonus {
public:
    float playerRegenerationPersents = 15;  ///< % of a full charge

    Nitro() { bonusType = BonusType::Nitro; }
    void FireEffect(SceneObject& targetGO) override;
    void setAmount(int amount) override { playerRegenerationPersents = static_cast<float>(amount); }

    static void describe(ComponentType<Nitro>& t);
};

}  // namespace ironlap
