#pragma once
// The rubber band: keeps a bot near the player through one multiplier of its drive torque (the
// car's fakeDistanceSpeedCoeff), written every frame. A bot just ahead of the player pulls away;
// a bot far behind it speeds up to catch up and eases back once near and clearly faster. The
// distances at which these apply widen as the race goes on, faster for a bot meant to finish
// higher up (pretendingPlace).
//
// On the player's own car (the template gives every car one) it does nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;
class TrackData;

class BotDistanceController : public Component {
public:
    int pretendingPlace = 1;               ///< the place this bot plays for; how fast its distances widen
    Ref<SimpleVehicle> playerVehicle;      ///< the player's car; when not authored, the registry's
    int waypointsBeforeSlowDown = 3;       ///< gap in waypoints up to which a bot far ahead runs at 1
    float takeOffCoeff = 1.2f;             ///< pulls away only while slower than this × the player's speed
    float takeOffSpeed = 0.25f;            ///< 1/s, growth of the multiplier while pulling away
    float takeOffMaxSpeedCoeff = 1.5f;     ///< bound of the multiplier while the player is behind and close
    float takeOffDistance = 50;            ///< m; the player behind and nearer: pull away (widens)
    float catchMinDistance = 50;           ///< m; the player ahead and farther: catch up (widens)
    float catchSpeedCoeff = 2;             ///< bound of the multiplier while the player is ahead
    float catchNormalizationCoeff = 1.2f;  ///< near the player, eases back while faster than this × its speed
    float catchSpeedChanging = 0.5f;       ///< 1/s, growth of the multiplier while catching up
    float catchNormalizationSpeed = 0.5f;  ///< 1/s, fall of the multiplier while easing back
    /// A bot far ahead (beyond the take-off distance and more than `waypointsBeforeSlowDown`
    /// waypoints) waits for the player: its multiplier falls at `slowDownSpeed` a second, while it
    /// is faster than `slowDownCoeff` × the player's speed, down to `slowDownMinCoeff`. With the
    /// defaults (0, 1) it only stays at or below 1.
    float slowDownSpeed = 0;
    float slowDownMinCoeff = 1;
    float slowDownCoeff = 0.8f;

    /// Whether the player is behind this bot (by lap, then by next waypoint); also sets the gap in
    /// waypoints between them.
    bool isPlayerBehind();
    /// Puts the two distances back to their authored values ("GO!").
    void CountDownFinished();

    int waypointGap() const { return wayPointsBetweenCars; }
    bool afterPlayer() const { return isAfterPlayer; }
    /// Not the player's car and has a player's car to compare with.
    bool active() const;
    /// One frame of `dt` seconds: widens the distances and writes the multiplier (when active).
    void Update(float dt);

    static void describe(ComponentType<BotDistanceController>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    Ref<TrackData> trackData;
    Ref<SimpleVehicle> vehicle;
    int wayPointsBetweenCars = 0;
    Ref<SceneObject> playerTransform;
    bool isAfterPlayer = false;
    float initialTakeOffDistance = 50;
    float initialCatchMinDistance = 50;
};

}  // namespace ironlap
