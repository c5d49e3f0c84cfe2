#pragma once
// Holds the phone for the simulator: looks at the road ahead of the player's car, as a person
// would, and answers the tilt that steers along it. Since the player's throttle is always open,
// the line matters: it follows a line through the turns that keeps as wide a radius as the road
// allows (in wide, clip the inside, out wide), worked out once from the road's edges.

#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

class FreezeEffect;
class GunAutoAiming;
class RocketLauncher;
class ManualNitro;
class SimpleVehicle;

class PlayerAutopilot {
public:
    /// Metres looked ahead at standstill, and extra metres per km/h.
    float lookAhead = 10.0f;
    float lookAheadPerKmh = 0.14f;
    /// Tilt (in g) per radian of angle towards the point looked at.
    float gain = 2.0f;
    /// Largest tilt produced, in g.
    float maxTilt = 1.0f;
    /// Metres kept between the car's centre and the road's edge on the chosen line.
    float edgeMargin = 4.0f;
    /// Metres to the right of the line at which it aims (a person's line wanders; PlayerModel).
    float lineOffset = 0.0f;
    /// Extra metres looked ahead when the line within the look-ahead turns more than 60 degrees
    /// (a hairpin): the car turns in early and scrubs speed on the way in. 0: off.
    float tightTurnLookAhead = 0.0f;
    /// A straight, for the nitro: the line stays within this many degrees of the car's heading
    /// over the next `straightLength` metres.
    float straightAngle = 6.0f;
    float straightLength = 60.0f;
    /// Shares of a full nitro gauge: a press starts at `nitroStartShare` or more, the button
    /// comes up below `nitroStopShare`.
    float nitroStartShare = 0.6f;
    float nitroStopShare = 0.1f;

    /// Finds the player's car and plans the line (done by the first tilt() when not called).
    void prepare(World& world);
    /// The tilt (x: right, in g) for this frame; 0 when there is no player car or no track.
    Vec3 tilt(World& world);
    /// Whether to hold the gun button this frame: the player's gun has a target (and fires only
    /// by the button).
    bool gunButton(World& world);
    /// Whether to hold the rocket key this frame: the player's launcher is loaded and armed and a
    /// living car is ahead within `rocketReach`. A press lasts one frame (a launch is one missile
    /// per press) and presses come at least `rocketInterval` apart.
    bool rocketButton(World& world);
    float rocketReach = 120.0f;   ///< m
    float rocketInterval = 1.5f;  ///< s of game time between presses
    /// Whether to hold the freeze tap key this frame: while the player's car is frozen, after a
    /// moment to notice it, the key goes down and up `tapsPerSecond` times a second.
    bool freezeTap(World& world);
    /// The key the scene's input controller takes as a tap on the player's car.
    const std::string& freezeTapKey() const { return tapKey_; }
    /// Taps a second while frozen, and the seconds before the first.
    float tapsPerSecond = 5.0f;
    float tapReaction = 0.4f;

    /// Whether to hold the brake key this frame: the car is too fast to slow, at `brakingG`, to
    /// the speed at which the line ahead (within `brakeLookAhead` metres) can be taken with
    /// `cornerGripG` of sideways grip. 0 grip: never brakes.
    bool brakeButton(World& world);
    float cornerGripG = 0.0f;
    float brakingG = 0.8f;
    float brakeLookAhead = 150.0f;  ///< m
    /// The key the player's car brakes on.
    const std::string& brakeKey() const { return brakeKey_; }
    /// m/s at which the line can be taken at point `i` with `cornerGripG`.
    float cornerSpeed(size_t i) const;

    /// Whether to hold the nitro button this frame: on a straight, once the race is on, while
    /// the gauge allows.
    bool nitroButton(World& world);
    /// The line it drives along (closed), once the track is known.
    const std::vector<Vec3>& line() const { return line_; }

private:
    void findTrack(World& world);
    /// Radians the line turns over the next `metres` from point `from`.
    float turnAhead(size_t from, float metres) const;
    void planLine(const std::vector<Vec3>& centre, const std::vector<Vec3>& right,
                  const std::vector<float>& half);

    Ref<SimpleVehicle> car_;
    std::vector<Ref<GunAutoAiming>> aimers_;  ///< the player's guns fired by the button
    Ref<FreezeEffect> freeze_;
    std::string tapKey_ = "f";
    std::string brakeKey_ = "down";
    std::vector<float> radius_;  ///< m, the line's radius of turn at each point
    bool braking_ = false;
    double frozenAt_ = -1;  ///< game time the player's car was seen frozen, −1 while free
    /// Degrees between the car's heading and the line `metres` ahead of its nearest point.
    float angleAlongLine(float metres) const;

    std::vector<Vec3> line_;
    size_t hint_ = 0;
    bool searched_ = false;
    bool aimersFound_ = false;
    std::vector<Ref<RocketLauncher>> launchers_;  ///< the player's launchers
    bool launchersFound_ = false;
    bool rocketHeld_ = false;
    double lastRocketPress_ = -1e9;  ///< game time, s
    Ref<ManualNitro> nitro_;
    bool nitroFound_ = false;
    bool nitroHeld_ = false;
};

}  // namespace ironlap
