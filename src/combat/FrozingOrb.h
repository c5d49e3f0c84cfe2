#pragma once
// The freezing orb a freeze pickup launches down the track: it flies straight along its forward
// axis for `lifeTime` seconds and freezes every car it passes through, except the car whose
// collider set is `parentID` (the one that collected the pickup). Pooled as "FrozingOrb"; the
// pickup aims it and sets the fields below when it hands it out.

#include <cstdint>

#include "platform/engine/Component.h"

namespace ironlap {

class FrozingOrb : public Component {
public:
    float freezeTime = 6;  ///< s of freeze given to each car it touches
    float lifeTime = 10;   ///< s of flight before it goes back to the pool
    float lifeTimer = 0;   ///< s flown
    float speed = 50.1f;   ///< m/s
    bool isObjectAlive = true;
    /// instanceId of the collector's collider set (that car is immune); -1 for none.
    int64_t parentID = -1;

    void Activate() {
        lifeTimer = 0;
        isObjectAlive = true;
    }
    void KillObject();

    static void describe(ComponentType<FrozingOrb>& t);

protected:
    void frameUpdate() override;
    void triggerEntered(Component& otherCollider) override;
};

}  // namespace ironlap
