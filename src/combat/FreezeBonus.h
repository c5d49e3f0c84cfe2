#pragma once
// The freeze pickup: it launches a freezing orb ("FrozingOrb" from the pool) from 5 m ahead of
// itself towards the next waypoint; the car that collected it is immune to that orb. At start it
// notes the nearest waypoint ahead of it and the one before.

#include "combat/BasicBonus.h"
#include "platform/engine/Math.h"

namespace ironlap {

class FrozingOrb;
class TrackData;

class FreezeBonus : public BasicBonus {
public:
    static constexpr float kLaunchAhead = 5;  ///< m ahead of the pickup along its forward axis

    Ref<TrackData> trackData;
    Ref<SceneObject> nextWaypoint;  ///< nearest waypoint ahead of the pickup
    Vec3 nextPosition{0};           ///< its position at the pickup's height
    Ref<SceneObject> prevWaypoint;  ///< the waypoint before it
    Vec3 prevPosition{0};

    FreezeBonus() { bonusType = BonusType::Freeze; }
    void FireEffect(SceneObject& targetGO) override;

    /// The orb component on a pooled orb, or null.
    static FrozingOrb* orbOn(SceneObject& orb);

    static void describe(ComponentType<FreezeBonus>& t);

protected:
    void start() override;

private:
    int nextIndex_ = 0;
};

}  // namespace ironlap
