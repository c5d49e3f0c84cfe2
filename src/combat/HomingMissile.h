#pragma once
// A homing missile in flight. Launched (by-name "Activate"), it flies straight for 0.1 s, then
// turns to the nearest waypoint ahead and follows the waypoints at its own height; from 0.1 s on
// (when its smoke trail shows) it picks, every 0.25 s, the nearest living car ahead within
// `seekRadius`, never its own car, and steers for it instead. Steering turns it each frame by the
// fraction frame time × `currentAimingSpeed` of the way to facing the point it wants.
//
// A missile chasing the player's car when that car goes fast (above kFastPlayerSpeed) misses on
// purpose: it aims a few metres to the side, and within `dangerDistanceCurrent` it matches the
// player's speed and shadows the car (PlayerRocketTriggered, once per chase) instead of closing
// in; in a turn it may give up (`skipping`) and follow the waypoints until its next target choice.
// Its warhead on the same object ends the flight.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class MissileWarhead;
class SimpleVehicle;
class TrackData;
class TrailRenderer;

class HomingMissile : public Component {
public:
    /// m/s: a player's car faster than this (carSpeed / 3.6 × 0.92) is shadowed, not struck.
    static constexpr float kFastPlayerSpeed = 80;
    /// m: a target must be more than this far ahead along the missile's forward axis.
    static constexpr float kMinForwardDistance = 5;
    /// s between two target choices.
    static constexpr float kTrackingInterval = 0.25f;

    Ref<TrackData> trackData;
    int currentWaypoint = 0;
    Vec3 wpPosition{0};  ///< that waypoint at the missile's own height
    Ref<TrailRenderer> trail;
    float railTimeDefault = 0;         ///< the trail's authored length, restored after launch
    float trailTimer = 0;              ///< s until the trail shows and tracking starts
    float unnavigatedFlightTimer = 2;  ///< s of straight flight left
    Ref<MissileWarhead> warhead;
    float movementSpeed = 20;         ///< m/s cruise speed
    float currentMovementSpeed = 20;  ///< m/s
    Vec3 targetingOffset{0};          ///< aim offset when chasing the player (x only)
    Vec3 currentTargetingOffset{0};   ///< world offset actually added to the target's position
    Vec3 localTargetCoords{0};        ///< the player's car in the missile's frame
    float dangerDistance = 8;         ///< m at which a missile chasing a fast player keeps pace
    float dangerDistanceCurrent = 0;  ///< m, grows in turns and shrinks on straights
    bool skipping = false;            ///< gave up its target until the next choice
    bool followThePlayer = false;     ///< the player was warned of this missile
    float aimingSpeed = 20;           ///< turn rate factor after a target choice
    float currentAimingSpeed = 0;     ///< turn rate factor in use
    Ref<SceneObject> currentTargetTransform;
    float seekRadius = 500;  ///< m

    void Activate();
    void LookAtNearestWP();
    void SwitchTarget();

    static void describe(ComponentType<HomingMissile>& t);

protected:
    void created() override;
    void frameUpdate() override;
    void afterFrame() override;

private:
    Sequence TrackTargets();
    void Navigate(float dt);
    void MoveForward(float dt);
    void storeWaypoint(int index);
    bool chasingPlayer() const;

    Ref<SimpleVehicle> player_;  ///< the player's car component, from the registry
};

}  // namespace ironlap
