#pragma once
// Holds the phone for the simulator: looks at the road ahead of the player's car, as a person
// would, and answers the tilt that steers towards it.

#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

class SimpleVehicle;

class PlayerAutopilot {
public:
    /// Metres looked ahead at standstill, and extra metres per km/h.
    float lookAhead = 9.0f;
    float lookAheadPerKmh = 0.12f;
    /// Tilt (in g) per radian of angle towards the point looked at.
    float gain = 2.2f;
    /// Largest tilt produced, in g.
    float maxTilt = 1.0f;

    /// The tilt (x: right, in g) for this frame; 0 when there is no player car or no track.
    Vec3 tilt(World& world);

private:
    void findTrack(World& world);
    Ref<SimpleVehicle> car_;
    std::vector<Vec3> centre_;
    bool searched_ = false;
};

}  // namespace ironlap
